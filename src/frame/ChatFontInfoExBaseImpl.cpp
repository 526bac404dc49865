#include <halvane/ChatFontInfoExBaseImpl.h>

namespace VaskelUnified {

const char ChatFontInfoExBaseImpl::className[] = "ChatFontInfoExBaseImpl";

void ChatFontInfoExNotifiersImpl::OnInfoChanged() {
    fireIfCreated(name);
    fireIfCreated(color);
    fireIfCreated(size);
    fireIfCreated(bold);
    fireIfCreated(italic);
    fireIfCreated(underline);
    fireIfCreated(unit);
}

ChatFontInfoExBaseImpl::ChatFontInfoExBaseImpl(std::shared_ptr<UnifiedFactory> factory)
    : GeneratedBaseImpl(std::move(factory), className) {}

ChatFontInfoExBaseImpl::ChatFontInfoExBaseImpl(std::shared_ptr<UnifiedFactory> factory, bool freeThreaded)
    : GeneratedBaseImpl(std::move(factory), freeThreaded, className) {}

std::shared_ptr<ChatFontInfoExNotifiers> ChatFontInfoExBaseImpl::getChatFontInfoExNotifiers() {
    return getNotifiersAs<ChatFontInfoExNotifiers>();
}

void ChatFontInfoExBaseImpl::setName(std::wstring value) {
    if (setProperty(name, std::move(value))) {
        fireName();
    }
}

void ChatFontInfoExBaseImpl::setColor(std::uint32_t value) {
    if (setProperty(color, value)) {
        fireColor();
    }
}

void ChatFontInfoExBaseImpl::setSize(std::uint32_t value) {
    if (setProperty(size, value)) {
        fireSize();
    }
}

void ChatFontInfoExBaseImpl::setBold(bool value) {
    if (setProperty(bold, value)) {
        fireBold();
    }
}

void ChatFontInfoExBaseImpl::setItalic(bool value) {
    if (setProperty(italic, value)) {
        fireItalic();
    }
}

void ChatFontInfoExBaseImpl::setUnderline(bool value) {
    if (setProperty(underline, value)) {
        fireUnderline();
    }
}

void ChatFontInfoExBaseImpl::setUnit(std::wstring value) {
    if (setProperty(unit, std::move(value))) {
        fireUnit();
    }
}

void ChatFontInfoExBaseImpl::fireName() {
    fireChange(&ChatFontInfoExObserver::OnNameChanged);
}

void ChatFontInfoExBaseImpl::fireColor() {
    fireChange(&ChatFontInfoExObserver::OnColorChanged);
}

void ChatFontInfoExBaseImpl::fireSize() {
    fireChange(&ChatFontInfoExObserver::OnSizeChanged);
}

void ChatFontInfoExBaseImpl::fireBold() {
    fireChange(&ChatFontInfoExObserver::OnBoldChanged);
}

void ChatFontInfoExBaseImpl::fireItalic() {
    fireChange(&ChatFontInfoExObserver::OnItalicChanged);
}

void ChatFontInfoExBaseImpl::fireUnderline() {
    fireChange(&ChatFontInfoExObserver::OnUnderlineChanged);
}

void ChatFontInfoExBaseImpl::fireUnit() {
    fireChange(&ChatFontInfoExObserver::OnUnitChanged);
}

}  // namespace VaskelUnified
