#pragma once

#include <tessaline/UnifiedBusinessObject.h>

#include <cstdint>

namespace VaskelUnified {

/// Told of each property of a `ChatFontInfoEx` that takes a new value, on the thread that set it. The
/// object holds its observers weakly; whoever adds one keeps it alive.
class HALVANE_INTERFACE ChatFontInfoExObserver : public virtual UnifiedBusinessObjectObserver {
public:
    std::string getInterfaceName() const override { return "ChatFontInfoExObserver"; }

    virtual void OnNameChanged() = 0;
    virtual void OnColorChanged() = 0;
    virtual void OnSizeChanged() = 0;
    virtual void OnBoldChanged() = 0;
    virtual void OnItalicChanged() = 0;
    virtual void OnUnderlineChanged() = 0;
    virtual void OnUnitChanged() = 0;
};

/// A `PropertyNotifier` for each property of a `ChatFontInfoEx`, fired when it takes a new value. The set
/// owns its notifiers; a listener keeps the shared pointer for as long as it listens.
class HALVANE_INTERFACE ChatFontInfoExNotifiers : public virtual UnifiedBusinessObjectNotifiers {
public:
    virtual std::shared_ptr<PropertyNotifier> getNameNotifier() = 0;
    virtual std::shared_ptr<PropertyNotifier> getColorNotifier() = 0;
    virtual std::shared_ptr<PropertyNotifier> getSizeNotifier() = 0;
    virtual std::shared_ptr<PropertyNotifier> getBoldNotifier() = 0;
    virtual std::shared_ptr<PropertyNotifier> getItalicNotifier() = 0;
    virtual std::shared_ptr<PropertyNotifier> getUnderlineNotifier() = 0;
    virtual std::shared_ptr<PropertyNotifier> getUnitNotifier() = 0;
};

/// The font in which incoming messages are shown. The colour is a number of the form 0xBBGGRR; the
/// unit is a CSS unit such as "pt". One thread at a time.
class HALVANE_INTERFACE ChatFontInfoEx : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "ChatFontInfoEx"; }

    virtual void addObserver(std::weak_ptr<ChatFontInfoExObserver> observer) = 0;
    virtual void removeObserver(std::weak_ptr<ChatFontInfoExObserver> observer) = 0;
    virtual std::shared_ptr<ChatFontInfoExNotifiers> getChatFontInfoExNotifiers() = 0;

    virtual std::wstring getName() const = 0;
    virtual void setName(std::wstring value) = 0;
    virtual std::uint32_t getColor() const = 0;
    virtual void setColor(std::uint32_t value) = 0;
    virtual std::uint32_t getSize() const = 0;
    virtual void setSize(std::uint32_t value) = 0;
    virtual bool getBold() const = 0;
    virtual void setBold(bool value) = 0;
    virtual bool getItalic() const = 0;
    virtual void setItalic(bool value) = 0;
    virtual bool getUnderline() const = 0;
    virtual void setUnderline(bool value) = 0;
    virtual std::wstring getUnit() const = 0;
    virtual void setUnit(std::wstring value) = 0;
};

}  // namespace VaskelUnified
