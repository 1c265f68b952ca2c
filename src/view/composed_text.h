#pragma once
// A text put together from pieces and decimal numbers in a fixed buffer, so painting never
// allocates. What does not fit is dropped.

#include <array>
#include <cstddef>
#include <string_view>

namespace twf {

template <std::size_t Capacity = 32>
class ComposedText {
public:
    constexpr ComposedText& operator<<(std::u16string_view piece)
    {
        for (char16_t c : piece) Put(c);
        return *this;
    }

    // Decimal, without leading zeros; a minus sign for a negative number.
    constexpr ComposedText& operator<<(int number)
    {
        if (number < 0) Put(u'-');
        unsigned value = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
        std::array<char16_t, 10> digits{};
        std::size_t n = 0;
        do {
            digits[n++] = static_cast<char16_t>(u'0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (n > 0) Put(digits[--n]);
        return *this;
    }

    constexpr std::u16string_view view() const { return {units_.data(), length_}; }
    constexpr std::size_t size() const { return length_; }

private:
    constexpr void Put(char16_t c)
    {
        if (length_ < Capacity) units_[length_++] = c;
    }

    std::array<char16_t, Capacity> units_{};
    std::size_t length_ = 0;
};

}  // namespace twf
