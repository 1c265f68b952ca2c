#pragma once
// The modal OK message box with a fixed text. The window program shows a real one; tests and the
// command-line tool record the texts instead.

#include <array>
#include <cstddef>
#include <string_view>

namespace twf {

class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual void Show(std::u16string_view text) = 0;
};

// Keeps the texts shown, in order, without allocating: the program's messages are fixed
// constants, so views of them stay valid. Up to kCapacity are kept; later ones are counted only.
class RecordingMessageBox final : public MessageBox {
public:
    static constexpr std::size_t kCapacity = 16;

    void Show(std::u16string_view text) override
    {
        if (count_ < kCapacity) texts_[count_] = text;
        ++count_;
    }
    std::size_t Count() const { return count_; }
    std::u16string_view At(std::size_t i) const { return i < kCapacity ? texts_[i] : std::u16string_view{}; }
    void Clear() { count_ = 0; }

private:
    std::array<std::u16string_view, kCapacity> texts_{};
    std::size_t count_ = 0;
};

}  // namespace twf
