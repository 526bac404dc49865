#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

/// \file
/// Base64 text (RFC 4648). Everything here is constant and usable from any thread.

namespace vaskel {

/// An alphabet of 64 symbols with its padding.
class Encoding {
public:
    /// By character code: a symbol's value, 0 for "=", 0xFF for everything else.
    using DecodeTable = std::array<std::uint8_t, 256>;

    constexpr virtual ~Encoding() = default;

    virtual std::string_view getAlphabet() const = 0;
    virtual const DecodeTable& getDecodeTable() const = 0;
    /// What is written for each missing symbol at the end of a text.
    virtual std::string_view getPadding() const = 0;
    virtual std::string_view getRawPadding() const = 0;
    virtual bool isUrlSafe() const = 0;
};

class Base64Encoding final : public Encoding {
public:
    constexpr ~Base64Encoding() override {}

    std::string_view getAlphabet() const override;
    const DecodeTable& getDecodeTable() const override;
    std::string_view getPadding() const override { return "="; }
    std::string_view getRawPadding() const override { return "="; }
    bool isUrlSafe() const override { return false; }
};

class Base64urlEncoding final : public Encoding {
public:
    constexpr ~Base64urlEncoding() override {}

    std::string_view getAlphabet() const override;
    const DecodeTable& getDecodeTable() const override;
    std::string_view getPadding() const override { return "%3D"; }
    std::string_view getRawPadding() const override { return "="; }
    bool isUrlSafe() const override { return true; }
};

}  // namespace vaskel

namespace VaskelUnified {

/// Encodes with an encoding that outlives it.
class Base64Encoder {
public:
    constexpr explicit Base64Encoder(const vaskel::Encoding& encoding) : encoding(&encoding) {}

    /// With `lineBreaks`, "\r\n" follows every full line of 72 symbols. No bytes give the empty text.
    std::string encode(const void* bytes, std::size_t length, bool lineBreaks) const;

private:
    const vaskel::Encoding* encoding;
};

/// Encodes with the standard alphabet.
std::string encodeBase64(const void* bytes, std::size_t length, bool lineBreaks);

}  // namespace VaskelUnified
