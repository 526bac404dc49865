/*
 * Checks how business objects report a change and what they say of themselves. In the first two
 * tests callbacks append one character apiece to a shared string, so one comparison shows who was
 * called, how often and in which order. Setters on an object drive those calls, and the second
 * test also calls the notifier set directly in its role as observer.
 */
#include <gmock/gmock.h>
#include <halvane/ChatFontInfoExBaseImpl.h>
#include <halvane/MessageViewerBaseImpl.h>

#include "frame/ThumbnailSizeImpl.h"

namespace VaskelUnified {
namespace {

struct SizeObserver : ThumbnailSizeObserver {
    SizeObserver(std::string& calls, char name) : calls(calls), name(name) {}
    void OnWidthChanged() override { calls += name; }
    void OnHeightChanged() override {}
    void OnInfoChanged() override {}
    void OnGuidChanged() override {}

    // A reference, so the string has to outlive the observer.
    std::string& calls;
    char name;
};

TEST(BusinessObject, TheLastObserverTakesThePlaceOfOneThatIsGone) {
    ThumbnailSizeImpl size;
    std::string calls;
    auto a = std::make_shared<SizeObserver>(calls, 'a');
    const auto b = std::make_shared<SizeObserver>(calls, 'b');
    const auto c = std::make_shared<SizeObserver>(calls, 'c');
    for (const auto& observer : {a, b, c}) {
        size.addObserver(observer);
    }
    // The copies in the loop's list died with the loop, so this drops the last owner. The size
    // object holds its observers weakly and finds this one expired at the next change.
    a.reset();
    size.setWidth(1);
    size.removeObserver(c);
    size.setWidth(2);
    // The first change gives "cb", because c has moved into the place of a; once c is removed, the
    // second gives "b".
    EXPECT_EQ(calls, "cbb");
}

TEST(BusinessObject, EachNotifierFiresForANewValueOfItsOwnPropertyOnly) {
    ChatFontInfoExBaseImpl font(nullptr, true);
    const auto set = font.getChatFontInfoExNotifiers();
    EXPECT_EQ(set, font.getChatFontInfoExNotifiers());
    std::string calls;
    char name = '0';
    for (const auto& notifier : {set->getGuidNotifier(), set->getNameNotifier(), set->getColorNotifier(),
                                 set->getSizeNotifier(), set->getBoldNotifier(), set->getItalicNotifier(),
                                 set->getUnderlineNotifier(), set->getUnitNotifier()}) {
        // The initialiser runs once for each notifier, so guid gets '0', name '1' and so on up to
        // unit with '7'.
        notifier->connect([&calls, own = name++] { calls += own; });
    }

    // The second round sets the same values again and must add nothing.
    for (int round = 0; round < 2; ++round) {
        font.setUnit(L"pt");
        font.setUnderline(true);
        font.setItalic(true);
        font.setBold(true);
        font.setSize(12);
        font.setColor(255);
        font.setName(L"Arial");
    }
    // The setters run in the reverse order of connecting, hence the falling digits; '0' is absent
    // because no setter touches the guid.
    EXPECT_EQ(std::exchange(calls, ""), "7654321");

    const auto observer = std::dynamic_pointer_cast<UnifiedBusinessObjectObserver>(set);
    observer->OnInfoChanged();
    observer->OnGuidChanged();
    // A change of info fires the seven properties in order, and the guid's own change adds the '0'
    // at the end.
    EXPECT_EQ(std::exchange(calls, ""), "12345670");
    EXPECT_EQ(observer->getInterfaceName(), "ChatFontInfoExObserver");

    // An object without properties of its own has nothing to fire on a change of its info.
    MessageViewerNotifiersImpl viewerSet;
    viewerSet.getGuidNotifier()->connect([&calls] { calls += 'g'; });
    viewerSet.OnInfoChanged();
    viewerSet.OnGuidChanged();
    EXPECT_EQ(calls, "g");
}

TEST(BusinessObject, KnowsItsNamesAndKeepsItsGuid) {
    const ThumbnailSizeImpl size;
    const UnifiedBusinessObject& object = size;
    EXPECT_EQ(object.getInterfaceName(), "ThumbnailSize");
    EXPECT_EQ(object.toString(), "ThumbnailSizeBaseImpl");
    EXPECT_EQ(object.getGuid(), size.getGuid());
    EXPECT_NE(object.getGuid(), ThumbnailSizeImpl().getGuid());
}

}  // namespace
}  // namespace VaskelUnified
