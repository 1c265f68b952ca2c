#include "support/temp_home.h"

#include <cstdlib>
#include <stdexcept>

namespace twf::test {

TempHome::TempHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "twf-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    std::filesystem::create_directories(ConfigDir());
    std::filesystem::create_directories(DataDir());
    if (const char* v = std::getenv("XDG_CONFIG_HOME")) {
        hadConfig_ = true;
        oldConfig_ = v;
    }
    if (const char* v = std::getenv("XDG_DATA_HOME")) {
        hadData_ = true;
        oldData_ = v;
    }
    setenv("XDG_CONFIG_HOME", ConfigDir().c_str(), 1);
    setenv("XDG_DATA_HOME", DataDir().c_str(), 1);
}

TempHome::~TempHome()
{
    if (hadConfig_)
        setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    if (hadData_)
        setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

}  // namespace twf::test
