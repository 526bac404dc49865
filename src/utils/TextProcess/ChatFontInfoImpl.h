#pragma once

#include <halvane/ChatFontInfoExBaseImpl.h>

namespace VaskelUnified::TextProcessUtil {

/// The library's own `ChatFontInfoEx`.
class ChatFontInfoImpl : public ChatFontInfoExBaseImpl {
public:
    ChatFontInfoImpl() : ChatFontInfoExBaseImpl(nullptr, true) {}
};

}  // namespace VaskelUnified::TextProcessUtil
