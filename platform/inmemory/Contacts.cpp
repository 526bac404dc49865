/*
 * Keeps contacts, a block list and counts of presence watches in memory. A contact is made the
 * first time its uri is asked for and shared from then on, so a photo delivered to it reaches the
 * callbacks added through any pointer to it. A new photo or block list is stored before it is
 * reported, so a listener that asks back gets the new state. Initials and avatar colours are
 * derived from display names.
 */
#include <inmemory/Contacts.h>

#include <coreutils/StringUtils.h>
#include <coreutils/Utf8.h>

#include <array>
#include <numeric>

namespace VaskelUnified::InMemory {
namespace {

constexpr std::array<std::uint32_t, 6> kAvatarColors{0x1A5FB4, 0x1B7A4B, 0xA8480B,
                                                     0x813D9C, 0xB3233A, 0x0B6E7A};

// "Ada King Lovelace" gives "AL", "Ada" gives "A", and a blank name gives an empty string. Whole
// code points are copied, so a letter beyond ASCII is not cut apart.
std::string initialsOf(const std::string& displayName) {
    const std::string name = OstrimCoreUtils::trim(displayName);
    std::string initials;
    const auto appendCharacterAt = [&](std::size_t position) {
        OstrimCoreUtils::appendUtf8(initials, OstrimCoreUtils::readUtf8(name, position));
    };
    if (!name.empty()) {
        appendCharacterAt(0);
    }
    if (const std::size_t space = name.rfind(' '); space != std::string::npos) {
        appendCharacterAt(space + 1);
    }
    return initials;
}

SharedList<std::wstring> toWideList(const std::vector<std::string>& uris) {
    std::vector<std::wstring> wide(uris.size());
    std::ranges::transform(uris, wide.begin(), OstrimCoreUtils::toWideString);
    return shareList(std::move(wide));
}

}  // namespace

// Takes the pointer by value, so `fetchPhoto` can pass the member `photo` itself: the copy is
// moved back into place.
void ContactImpl::deliverPhoto(std::shared_ptr<Photo> newPhoto) {
    photo = std::move(newPhoto);
    photoCallbacks.notify(&ContactPhotoCallback::OnContactPhotoRetrieved, shared_from_this(), photo);
}

// The photo stays, so the next `fetchPhoto` delivers it again.
void ContactImpl::expirePhoto() {
    photoCallbacks.notify(&ContactPhotoCallback::OnContactPhotoExpired, shared_from_this());
}

std::string ContactImpl::getNameInitials() const {
    return initials.value_or(initialsOf(getDisplayName()));
}

void ContactImpl::addContactPhotoCallback(std::shared_ptr<ContactPhotoCallback> callback) {
    photoCallbacks.add(std::move(callback));
}

void ContactImpl::removeContactPhotoCallback(std::shared_ptr<ContactPhotoCallback> callback) {
    photoCallbacks.remove(callback);
}

void ContactImpl::fetchPhoto(const std::string& requestValue) {
    photoRequests.push_back(requestValue);
    if (photo) {
        deliverPhoto(photo);
    }
}

std::shared_ptr<ContactImpl> ContactServiceImpl::contact(const std::string& uri, const std::string& name) {
    auto& entry = contacts[uri];
    if (!entry) {
        entry = std::make_shared<ContactImpl>(uri, name);
    }
    return entry;
}

std::shared_ptr<Contact> ContactServiceImpl::findContact(const std::string& uri) const {
    const auto entry = contacts.find(uri);
    return entry == contacts.end() ? nullptr : entry->second;
}

std::shared_ptr<Contact> ContactServiceImpl::findOrCreateContact(const std::string& uri) {
    return creationFails ? findContact(uri) : contact(uri);
}

std::string ContactServiceImpl::getNameInitials(const std::string& displayName) const {
    return initialsOf(displayName);
}

// Adds up the bytes and takes the remainder by the palette's size: "Al" is 65 + 108 = 173,
// remainder 5, hence 0x0B6E7A. Names with the same letters in another order share a colour.
std::uint32_t ContactServiceImpl::getAvatarColor(const std::string& displayName) const {
    // Not std::hash: a name keeps its colour with every standard library.
    const auto sum = std::accumulate(displayName.begin(), displayName.end(), std::size_t{0},
                                     [](std::size_t total, unsigned char byte) { return total + byte; });
    return avatarColor.value_or(kAvatarColors[sum % kAvatarColors.size()]);
}

// A uri in both lists ends up unblocked. Observers are told even when the set stays as it was.
void PrivacyListImpl::change(const std::vector<std::string>& block, const std::vector<std::string>& unblock) {
    const auto added = toWideList(block);
    const auto removed = toWideList(unblock);
    blocked.insert(added->begin(), added->end());
    for (const std::wstring& uri : *removed) {
        blocked.erase(uri);
    }
    // The lock of `liveObservers` is released by now, so observers are called without it, and the
    // strong pointers keep them alive until the loop ends.
    for (const auto& observer : liveObservers()) {
        observer->OnBlockedContactsChanged(added, removed);
    }
}

std::vector<std::shared_ptr<PrivacyListObserver>> PrivacyListImpl::liveObservers() const {
    std::vector<std::shared_ptr<PrivacyListObserver>> live;
    const ScopedLock lock(observerLock);
    for (const auto& entry : observers) {
        // The list holds weak pointers of a more general type. An expired one stays null through
        // the cast and is skipped, like an observer of another type.
        if (auto observer = std::dynamic_pointer_cast<PrivacyListObserver>(entry.lock())) {
            live.push_back(std::move(observer));
        }
    }
    return live;
}

void PrivacyListImpl::addObserver(std::weak_ptr<PrivacyListObserver> observer) {
    UnifiedBusinessObjectImpl::addObserver(observer);
}

void PrivacyListImpl::removeObserver(std::weak_ptr<PrivacyListObserver> observer) {
    UnifiedBusinessObjectImpl::removeObserver(observer);
}

SharedList<std::wstring> PrivacyListImpl::getBlockedContacts() const {
    return shareList<std::wstring>({blocked.begin(), blocked.end()});
}

void PresenceServiceImpl::watchPresence(const std::shared_ptr<Contact>& contact, bool /*permanent*/) {
    if (contact) {
        ++watches[contact->getUri()];
    }
}

void PresenceServiceImpl::unwatchPresence(const std::shared_ptr<Contact>& contact, bool /*permanent*/) {
    if (contact) {
        // Without an earlier watch the count becomes -1; after a matched pair an entry of 0
        // remains.
        --watches[contact->getUri()];
    }
}

}  // namespace VaskelUnified::InMemory
