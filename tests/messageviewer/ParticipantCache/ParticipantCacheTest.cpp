#include "messageviewer/ParticipantCache/ParticipantCache.h"

#include <inmemory/Services.h>

#include "support/FakeClient.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace VaskelUnified::Testing {
namespace {

using InMemory::makeImage;
using InMemory::PhotoImpl;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;
using Texts = std::vector<std::string>;

struct Listener : ParticipantCacheCallback {
    void onDisplayNameChanged(const std::string& uri, const std::string& name) override {
        events.push_back(uri + " name " + name);
    }
    void onNameInitialsChanged(const std::string& uri, const std::string& initials, std::uint32_t color,
                               std::uint32_t background) override {
        events.push_back(uri + " initials " + initials);
        colors = {color, background};
    }
    void onExternalDomainChanged(const std::string& uri, const std::string& domain) override {
        events.push_back(uri + " domain " + domain);
    }
    void onIsBotChanged(const std::string& uri, bool bot) override {
        events.push_back(uri + (bot ? " bot" : " human"));
    }
    void onAvatarChanged(const std::string& uri, const std::string& photo) override {
        events.push_back(uri + " avatar " + photo);
    }
    void onPresenceChanged(const std::string& uri, std::int32_t presence) override {
        events.push_back(uri + " presence " + std::to_string(presence));
    }
    void onExtraReadersTooltipChanged(const std::string& tooltip) override {
        events.push_back("tooltip " + tooltip);
    }

    Texts take() { return std::exchange(events, {}); }

    Texts events;
    std::vector<std::uint32_t> colors;
};

class ParticipantCacheTest : public testing::Test {
protected:
    ~ParticipantCacheTest() override {
        for (const char* uri : {"ann", "bob", "cy", "me"}) {
            ParticipantAvatarManager::getInstance()->refreshContactPhotoOnExpired(uri);
        }
    }

    std::shared_ptr<ParticipantCache> makeCache(const std::shared_ptr<Listener>& itsListener) {
        const auto made = std::make_shared<ParticipantCache>();
        made->initialize();
        made->addCallback(itsListener);
        made->setResourceLoader(loader);
        return made;
    }

    std::shared_ptr<IParticipant> meet(const std::string& uri, const std::string& name = {}) {
        if (!cache) {
            cache = makeCache(listener);
        }
        return cache->findOrCreateParticipantByUri(uri, name);
    }

    InMemory::Services services{{.self = "me"}};
    const std::shared_ptr<InMemory::ContactImpl> ann = services.contacts->contact("ann", "ann lee");
    const std::shared_ptr<FakeResourceLoader> loader = std::make_shared<FakeResourceLoader>();
    const std::shared_ptr<Listener> listener = std::make_shared<Listener>();
    std::shared_ptr<ParticipantCache> cache;
    LogCapture log;
};

TEST_F(ParticipantCacheTest, LinkingReportsTheContactAndFollowsIt) {
    services.contacts->avatarColor = 0x123456;
    ann->externalDomain.set("far.example");
    const auto participant = meet("ann", "Annabelle");
    EXPECT_THAT(listener->take(),
                ElementsAre("ann name ann lee", "ann initials AL", "ann domain far.example"));
    EXPECT_THAT(listener->colors, ElementsAre(0x123456, 0xE8EAED));
    EXPECT_THAT(log.messages(), Contains("creating participant with uri = ann name = Ann********lle"));

    ann->initials = "";
    ann->name.set("Mo");
    ann->externalDomain.set("");
    EXPECT_THAT(listener->take(), ElementsAre("ann name Mo", "ann initials AL", "ann domain "));
    EXPECT_THAT(log.messages(), Contains("displayNameUpdated uri = ann name = Mo********"));

    EXPECT_EQ(meet("ann", "Another"), participant);
    EXPECT_EQ(participant->getDisplayName(), "Mo");
    EXPECT_EQ(cache->findParticipantByUri("Ann"), nullptr);
    EXPECT_EQ(meet(""), nullptr);
}

// A stranger chooses a name, and a contact card in a message gives its uri.
TEST_F(ParticipantCacheTest, TheLogMasksANameInWholeCharactersAndQuotesTheBeginningOfALongUri) {
    const std::pair<std::string, std::string> names[] = {
        {"Zo\u00EB \u00C5ngstr\u00F6m", "Zo********\u00F6m"},
        {"\u014Cno", "\u014Cn********no"},
        {"\u674E\u5C0F\u9F99", "\u674E********\u9F99"},
        {"\U0001F600", "********"},
        {"\u00E9", "\u00E9********"},
    };
    for (const auto& [name, masked] : names) {
        meet("u" + name, name);
        EXPECT_THAT(log.messages(),
                    Contains("creating participant with uri = u" + name + " name = " + masked));
    }

    services.contacts->creationFails = true;
    const std::string uri = "xmpp:" + std::string(100000, 'u');
    meet(uri, "Ann");
    EXPECT_THAT(log.messages(), Contains("creating participant with uri = xmpp:" + std::string(59, 'u') +
                                         "... (100005 bytes) name = Ann********"));
    EXPECT_THAT(log.messages(VaskelLogLevel::Error),
                ElementsAre("null contact returned from findOrCreateContact. xmpp:" + std::string(59, 'u') +
                            "... (100005 bytes)"));
    for (const std::string& message : log.messages()) {
        EXPECT_LT(message.size(), 200U) << message.substr(0, 40);
    }
}

TEST_F(ParticipantCacheTest, TheUsersOwnNameIsTakenButNotReported) {
    EXPECT_EQ(meet("me", "Myself")->getDisplayName(), "Me");
    EXPECT_THAT(listener->take(), ElementsAre("me initials M", "me domain "));
}

TEST_F(ParticipantCacheTest, AContactWithoutANameKeepsTheGivenOneOrAFallback) {
    EXPECT_EQ(meet("bob", "bob ray")->getNameInitials(), "BR");
    EXPECT_EQ(meet("bob")->getDisplayName(), "bob ray");
    EXPECT_EQ(meet("cy")->getDisplayName(), "(No Name)");
    loader->strings[5] = "(Ohne Namen)";
    services.contacts->creationFails = true;
    EXPECT_EQ(meet("dee")->getDisplayName(), "(Ohne Namen)");
    EXPECT_THAT(log.messages(VaskelLogLevel::Error),
                ElementsAre("null contact returned from findOrCreateContact. dee"));
}

// The page reads a name's references once, so its initials are of the name as it reads there.
TEST_F(ParticipantCacheTest, InitialsAreThoseOfTheNameAsItIsShown) {
    struct Case {
        std::string name;
        std::optional<std::string> contactsInitials;
        bool linked;
        std::string initials;
    };
    const Case cases[] = {
        {"a &lt;b&gt;", std::nullopt, true, "A<"},
        {"&#xE9;mile &#xD8;st", std::nullopt, true, "\u00C9\u00D8"},
        {"&lt;x&gt; y", std::nullopt, false, "<Y"},
        {"&#x41;nn b", std::nullopt, false, "AB"},
        // Initials that the contact gives for a name without references stay its own.
        {"ann lee", "XY", true, "XY"},
    };
    services.contacts->creationFails = true;
    int count = 0;
    for (const auto& [name, contactsInitials, linked, initials] : cases) {
        const std::string uri = "u" + std::to_string(++count);
        if (linked) {
            services.contacts->contact(uri, name)->initials = contactsInitials;
        }
        EXPECT_EQ(meet(uri, name)->getNameInitials(), initials) << name;
    }
}

TEST_F(ParticipantCacheTest, InCloudModeAContactIsCreatedOnlyOnceItIsVisible) {
    services.system->cloudMode = true;
    meet("bob", "Bob");
    EXPECT_EQ(services.contacts->findContact("bob"), nullptr);
    EXPECT_THAT(listener->take(), IsEmpty());

    cache->updateVisibleParticipants({"bob"});
    EXPECT_NE(services.contacts->findContact("bob"), nullptr);
    EXPECT_THAT(listener->take(), ElementsAre("bob domain ", "bob human", "bob presence 0"));
}

TEST_F(ParticipantCacheTest, BotsComeFromTheConfigurationOrInCloudModeFromTheContact) {
    // The last two pieces, cut to a byte a character, would read "ann\xC3\xA9" and "dan".
    services.config->set("adminConfiguredBot",
                         ";bob;; cy;ann\xC3\x83\xC2\xA9;\xC5\xA4"
                         "an");
    ann->bot = true;
    for (const bool cloud : {false, true}) {
        services.system->cloudMode = cloud;
        cache = nullptr;
        EXPECT_EQ(meet("ann")->isBot(), cloud);
        EXPECT_EQ(meet("bob")->isBot(), !cloud);
        for (const char* human : {"cy", "ann\xC3\xA9", "dan"}) {
            EXPECT_FALSE(meet(human)->isBot()) << human;
        }
    }
}

TEST_F(ParticipantCacheTest, PresenceBecomesTheCodeOfTheMode) {
    using enum PresenceState;
    struct Case {
        PresenceState state;
        bool inMeeting, presenting, onCall;
        std::int32_t onPremises, inCloud;
    };
    const Case cases[] = {
        {Available, true, true, true, 102, 200},      {Away, true, false, true, 101, 202},
        {Away, false, false, true, 101, 201},         {Away, false, true, false, 101, 0},
        {DoNotDisturb, false, true, false, 103, 203}, {DoNotDisturb, true, false, true, 103, 204},
        {Unavailable, false, false, false, 100, 0},   {Idle, true, false, false, 101, 0},
        {OutOfOffice, false, false, false, 101, 205}, {PresenceState{6}, false, false, false, 0, 0},
    };
    const auto participant = meet("ann");
    cache->updateVisibleParticipants({"ann"});
    for (const bool cloud : {false, true}) {
        services.system->cloudMode = cloud;
        for (const Case& each : cases) {
            ann->presence->state.set(each.state);
            ann->presence->inMeeting.set(each.inMeeting);
            ann->presence->presenting.set(each.presenting);
            ann->presence->onCall.set(each.onCall);
            EXPECT_EQ(participant->getPresence(), cloud ? each.inCloud : each.onPremises) << &each - cases;
        }
    }
}

TEST_F(ParticipantCacheTest, PresenceIsFollowedOnlyWhileVisible) {
    meet("ann");
    listener->take();
    cache->updateVisibleParticipants({"ann", "cy", "ann"});
    cache->updateVisibleParticipants({"cy", "ann"});
    ann->presence->state.set(PresenceState::Away);
    ann->presence->state.set(PresenceState::Idle);
    EXPECT_EQ(services.presence->watches["ann"], 1);

    cache->updateVisibleParticipants({});
    ann->presence->state.set(PresenceState::Available);
    EXPECT_EQ(services.presence->watches["ann"], 0);
    EXPECT_THAT(listener->take(), ElementsAre("ann presence 100", "ann presence 101"));
    EXPECT_THAT(log.messages(VaskelLogLevel::Error),
                ElementsAre("added: cannot find participantcy", "removed: cannot find participantcy"));
}

TEST_F(ParticipantCacheTest, AContactWhoIsAlreadyBlockedShowsAsBlocked) {
    const auto privacyList = services.presence->privacyList;
    privacyList->block("ann");
    meet("ann");
    meet("bob");
    listener->take();
    cache->updateVisibleParticipants({"ann", "bob"});
    EXPECT_THAT(listener->take(), ElementsAre("ann presence 104", "bob presence 100"));

    privacyList->change({"bob", "cy"}, {"ann"});
    EXPECT_THAT(listener->take(), ElementsAre("bob presence 104", "ann presence 100"));

    cache->updateVisibleParticipants({});
    privacyList->change({"ann"}, {"bob"});
    EXPECT_THAT(listener->take(), ElementsAre("ann presence 104", "bob presence 100"));

    cache->shutdown();
    privacyList->block("ann");
    EXPECT_THAT(listener->take(), IsEmpty());
}

TEST_F(ParticipantCacheTest, TheTooltipEscapesNamesAndFollowsThem) {
    meet("ann");
    meet("bob", "<img src=x onerror='y'>");
    listener->take();
    cache->setExtraReaders({"bob", "cy", "ann"});
    EXPECT_THAT(listener->take(),
                ElementsAre("tooltip &lt;img src=x onerror=&#39;y&#39;&gt;<br>ann lee<br>"));
    EXPECT_THAT(log.messages(VaskelLogLevel::Error), ElementsAre("unrecognized reader uri cy"));

    cache->setExtraReaders({"ann"});
    listener->take();
    ann->name.set("A&B");
    services.contacts->contact("bob")->name.set("Bob");
    EXPECT_THAT(listener->take(), ElementsAre("ann name A&B", "tooltip A&amp;B<br>", "ann initials A",
                                              "bob name Bob", "bob initials B"));
}

TEST_F(ParticipantCacheTest, AFetchedPhotoReachesEveryViewerAndIsFetchedAgainOnlyAfterItExpires) {
    const auto otherListener = std::make_shared<Listener>();
    const auto otherCache = makeCache(otherListener);
    meet("ann");
    cache->updateVisibleParticipants({"ann"});
    EXPECT_EQ(ann->photoRequests.size(), 1);

    ann->deliverPhoto(std::make_shared<PhotoImpl>(makeImage("stock"), true));
    ann->deliverPhoto(std::make_shared<PhotoImpl>(makeImage("")));
    ann->deliverPhoto(nullptr);
    EXPECT_THAT(otherListener->take(), IsEmpty());

    ann->deliverPhoto(std::make_shared<PhotoImpl>(makeImage("abc")));
    EXPECT_THAT(otherListener->take(), ElementsAre("ann avatar data:image/png;base64,NjR4NjQ6YWJj"));
    otherCache->findOrCreateParticipantByUri("ann", "");
    EXPECT_THAT(otherListener->take(), Contains(StartsWith("ann avatar ")));
    EXPECT_EQ(ann->photoRequests.size(), 1);

    ann->expirePhoto();
    otherCache->updateVisibleParticipants({"ann"});
    EXPECT_EQ(ann->photoRequests.size(), 2);
}

TEST_F(ParticipantCacheTest, TheClientsOwnPhotoNeedsNoFetch) {
    loader->photos["ann"] = makeImage("abc");
    meet("ann");
    EXPECT_THAT(listener->take(), Contains("ann avatar data:image/png;base64,NjR4NjQ6YWJj"));
    EXPECT_THAT(ann->photoRequests, IsEmpty());
}

TEST_F(ParticipantCacheTest, TheClientsPhotoServesOnlyOnceItHasBytesAndCanBeScaled) {
    loader->photos = {{"ann", makeImage("abc")}, {"bob", makeImage("")}};
    loader->scalingFails = true;
    meet("ann");
    meet("bob");
    EXPECT_THAT(listener->take(), testing::Not(Contains(testing::HasSubstr(" avatar "))));
    EXPECT_FALSE(ParticipantAvatarManager::getInstance()->hasContactPhoto("ann"));
    EXPECT_THAT(ann->photoRequests, IsEmpty());
    EXPECT_THAT(services.contacts->contact("bob")->photoRequests, ElementsAre("photo-request"));

    loader->scalingFails = false;
    cache->updateVisibleParticipants({"ann"});
    EXPECT_THAT(listener->take(), Contains("ann avatar data:image/png;base64,NjR4NjQ6YWJj"));
}

TEST_F(ParticipantCacheTest, ParticipantsGoWithTheirCache) {
    const std::weak_ptr<IParticipant> participant = meet("ann");
    cache->updateVisibleParticipants({"ann"});
    cache = nullptr;
    EXPECT_TRUE(participant.expired());
    EXPECT_EQ(services.presence->watches["ann"], 0);
}

TEST_F(ParticipantCacheTest, MissingServicesLeaveAParticipantWithWhatIsKnown) {
    services.leaveOut<SystemService>();
    services.leaveOut<PresenceService>();
    services.leaveOut<ConfigService>();
    services.contacts->remove("me");
    ann->presence = nullptr;
    EXPECT_EQ(meet("ann")->getDisplayName(), "ann lee");

    services.leaveOut<ContactService>();
    EXPECT_EQ(meet("bob", "Bob")->getDisplayName(), "Bob");
    listener->take();
    cache->updateVisibleParticipants({"ann", "bob"});
    cache->shutdown();
    EXPECT_THAT(listener->take(), IsEmpty());
}

TEST_F(ParticipantCacheTest, ALoaderThatThrowsCountsAsOneWithoutAnswers) {
    struct ThrowingLoader : FakeResourceLoader {
        std::string loadString(std::int32_t) override { throw std::runtime_error("no texts"); }
        std::shared_ptr<Image> getContactPhoto(std::string) override { throw 1; }
        std::string getPhotoRequestValue() override { throw 2; }
        std::shared_ptr<Image> scaleImage(std::shared_ptr<Image>, std::int32_t, std::int32_t) override {
            throw 3;
        }
    };
    cache = makeCache(listener);
    cache->setResourceLoader(std::make_shared<ThrowingLoader>());
    EXPECT_EQ(meet("bob")->getDisplayName(), "(No Name)");
    services.contacts->contact("bob")->deliverPhoto(std::make_shared<PhotoImpl>(makeImage("abc")));
    EXPECT_FALSE(ParticipantAvatarManager::getInstance()->hasContactPhoto("bob"));
}

}  // namespace
}  // namespace VaskelUnified::Testing
