#pragma once
// Points XDG_CONFIG_HOME and XDG_DATA_HOME at a fresh temporary folder for the life of the
// object, so tests never touch a user's real registry or record store.

#include <filesystem>
#include <string>

namespace twf::test {

class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path ConfigDir() const { return root_ / "config"; }
    std::filesystem::path DataDir() const { return root_ / "data"; }

private:
    std::filesystem::path root_;
    std::string oldConfig_, oldData_;
    bool hadConfig_ = false, hadData_ = false;
};

}  // namespace twf::test
