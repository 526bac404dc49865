/*
 * Controls whose presence is kept current and gives access to the user's privacy list. Watches are
 * started and ended per `Contact`, while changes to the list reach the observers registered on
 * `PrivacyList`.
 */
#pragma once

#include <tessaline/Contact.h>
#include <tessaline/ServiceFactory.h>

namespace VaskelUnified {

/// Hears of changes to the privacy list. Every list holds contact uris and may be absent.
class HALVANE_INTERFACE PrivacyListObserver : public virtual UnifiedBusinessObjectObserver {
public:
    std::string getInterfaceName() const override { return "PrivacyListObserver"; }

    virtual void OnAllowedContactsChanged(SharedList<std::wstring> added,
                                          SharedList<std::wstring> removed) = 0;
    virtual void OnBlockedContactsChanged(SharedList<std::wstring> blocked,
                                          SharedList<std::wstring> unblocked) = 0;
    // Unlike the contact events, the domain events carry no lists, and `PrivacyList` has no getter
    // for domains, so an observer learns only that something changed.
    virtual void OnAllowedDomainsChanged() = 0;
    virtual void OnBlockedDomainsChanged() = 0;
};

class HALVANE_INTERFACE PrivacyList : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "PrivacyList"; }

    // A `weak_ptr` does not keep the observer alive; whoever registers it has to hold a
    // `shared_ptr` for as long as events are wanted.
    virtual void addObserver(std::weak_ptr<PrivacyListObserver> observer) = 0;
    virtual void removeObserver(std::weak_ptr<PrivacyListObserver> observer) = 0;
    // These uris are wide strings, whereas `Contact::getUri` returns a `std::string`, so matching
    // the two needs a conversion.
    virtual SharedList<std::wstring> getBlockedContacts() const = 0;
};
TESSALINE_PLAIN_NOTIFIERS(PrivacyList);

class HALVANE_INTERFACE PresenceService : public UnifiedService {
public:
    static constexpr std::string_view kServiceName = "class VaskelUnified::PresenceService";
    std::string getInterfaceName() const override { return "PresenceService"; }

    /// Starts keeping the contact's `Presence` current. A `permanent` watch is kept on the server.
    virtual void watchPresence(const std::shared_ptr<Contact>& contact, bool permanent) = 0;
    virtual void unwatchPresence(const std::shared_ptr<Contact>& contact, bool permanent) = 0;
    virtual std::shared_ptr<PrivacyList> getPrivacyList() const = 0;
};
TESSALINE_PLAIN_FAMILY(PresenceService);

}  // namespace VaskelUnified
