#pragma once

#include <halvane/ChatFontInfoEx.h>
#include <halvane/GeneratedBaseImpl.h>

namespace VaskelUnified {

/// The notifier set of a `ChatFontInfoEx`.
class HALVANE_API ChatFontInfoExNotifiersImpl
    : public GeneratedNotifiersImpl<ChatFontInfoExNotifiersImpl, ChatFontInfoExNotifiers,
                                    ChatFontInfoExObserver> {
public:
    std::shared_ptr<PropertyNotifier> getNameNotifier() override { return obtain(name); }
    std::shared_ptr<PropertyNotifier> getColorNotifier() override { return obtain(color); }
    std::shared_ptr<PropertyNotifier> getSizeNotifier() override { return obtain(size); }
    std::shared_ptr<PropertyNotifier> getBoldNotifier() override { return obtain(bold); }
    std::shared_ptr<PropertyNotifier> getItalicNotifier() override { return obtain(italic); }
    std::shared_ptr<PropertyNotifier> getUnderlineNotifier() override { return obtain(underline); }
    std::shared_ptr<PropertyNotifier> getUnitNotifier() override { return obtain(unit); }

    void OnNameChanged() override { fireIfCreated(name); }
    void OnColorChanged() override { fireIfCreated(color); }
    void OnSizeChanged() override { fireIfCreated(size); }
    void OnBoldChanged() override { fireIfCreated(bold); }
    void OnItalicChanged() override { fireIfCreated(italic); }
    void OnUnderlineChanged() override { fireIfCreated(underline); }
    void OnUnitChanged() override { fireIfCreated(unit); }
    void OnInfoChanged() override;

private:
    LazyNotifier name;
    LazyNotifier color;
    LazyNotifier size;
    LazyNotifier bold;
    LazyNotifier italic;
    LazyNotifier underline;
    LazyNotifier unit;
};

/// A complete `ChatFontInfoEx`. A setter tells the observers only when the value is a new one.
class HALVANE_API ChatFontInfoExBaseImpl
    : public GeneratedBaseImpl<ChatFontInfoEx, ChatFontInfoExObserver, ChatFontInfoExNotifiersImpl> {
public:
    /// The class's own name, which the framework's base keeps. Defined in the library, which therefore
    /// exports it.
    static const char className[];

    explicit ChatFontInfoExBaseImpl(std::shared_ptr<UnifiedFactory> factory);
    ChatFontInfoExBaseImpl(std::shared_ptr<UnifiedFactory> factory, bool freeThreaded);

    std::shared_ptr<ChatFontInfoExNotifiers> getChatFontInfoExNotifiers() override;

    std::wstring getName() const override { return getProperty(name); }
    void setName(std::wstring value) override;
    std::uint32_t getColor() const override { return getProperty(color); }
    void setColor(std::uint32_t value) override;
    std::uint32_t getSize() const override { return getProperty(size); }
    void setSize(std::uint32_t value) override;
    bool getBold() const override { return getProperty(bold); }
    void setBold(bool value) override;
    bool getItalic() const override { return getProperty(italic); }
    void setItalic(bool value) override;
    bool getUnderline() const override { return getProperty(underline); }
    void setUnderline(bool value) override;
    std::wstring getUnit() const override { return getProperty(unit); }
    void setUnit(std::wstring value) override;

    /// Tell the observers that a property changed. Defined in the library, which therefore exports
    /// them: an inline member would exist only where some code of the library happened to call it.
    void fireName();
    void fireColor();
    void fireSize();
    void fireBold();
    void fireItalic();
    void fireUnderline();
    void fireUnit();

private:
    std::wstring name;
    std::uint32_t color = 0;
    std::uint32_t size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::wstring unit;
};

}  // namespace VaskelUnified
