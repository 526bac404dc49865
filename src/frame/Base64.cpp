#include "frame/Base64.h"

namespace vaskel {
namespace {

constexpr std::string_view kStandardAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrlAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr Encoding::DecodeTable decodeTableOf(std::string_view alphabet) {
    Encoding::DecodeTable table{};
    table.fill(0xFF);
    table['='] = 0;
    for (std::size_t value = 0; value < alphabet.size(); ++value) {
        table[static_cast<unsigned char>(alphabet[value])] = static_cast<std::uint8_t>(value);
    }
    return table;
}

}  // namespace

std::string_view Base64Encoding::getAlphabet() const {
    return kStandardAlphabet;
}

const Encoding::DecodeTable& Base64Encoding::getDecodeTable() const {
    static constexpr DecodeTable kTable = decodeTableOf(kStandardAlphabet);
    return kTable;
}

std::string_view Base64urlEncoding::getAlphabet() const {
    return kUrlAlphabet;
}

const Encoding::DecodeTable& Base64urlEncoding::getDecodeTable() const {
    static constexpr DecodeTable kTable = decodeTableOf(kUrlAlphabet);
    return kTable;
}

}  // namespace vaskel

namespace VaskelUnified {

std::string Base64Encoder::encode(const void* bytes, std::size_t length, bool lineBreaks) const {
    constexpr std::size_t kBytesPerLine = 54;
    if (bytes == nullptr) {
        return {};
    }
    const auto* const input = static_cast<const std::uint8_t*>(bytes);
    const std::string_view alphabet = encoding->getAlphabet();
    const std::string_view padding = encoding->getPadding();
    const std::size_t wholeGroupsEnd = length - length % 3;

    std::string text(wholeGroupsEnd / 3 * 4 + (lineBreaks ? length / kBytesPerLine * 2 : 0), '\0');
    text.reserve(text.size() + 4 * padding.size());
    char* out = text.data();
    for (std::size_t i = 0; i < wholeGroupsEnd; i += 3) {
        const std::uint32_t group = input[i] << 16 | input[i + 1] << 8 | input[i + 2];
        *out++ = alphabet[group >> 18];
        *out++ = alphabet[group >> 12 & 63];
        *out++ = alphabet[group >> 6 & 63];
        *out++ = alphabet[group & 63];
        if (lineBreaks && (i + 3) % kBytesPerLine == 0) {
            *out++ = '\r';
            *out++ = '\n';
        }
    }

    if (const std::size_t rest = length - wholeGroupsEnd; rest > 0) {
        const std::uint32_t group = input[wholeGroupsEnd] << 16 | (rest == 2 ? input[length - 1] << 8 : 0);
        text += alphabet[group >> 18];
        text += alphabet[group >> 12 & 63];
        text += rest == 2 ? alphabet.substr(group >> 6 & 63, 1) : padding;
        text += padding;
    }
    return text;
}

std::string encodeBase64(const void* bytes, std::size_t length, bool lineBreaks) {
    static constexpr vaskel::Base64Encoding kEncoding;
    return Base64Encoder(kEncoding).encode(bytes, length, lineBreaks);
}

}  // namespace VaskelUnified
