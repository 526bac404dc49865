/*
 * Describes availability as one `PresenceState` plus three separate flags, with a notifier for
 * each of the four. A `Contact` hands out the object, and `PresenceService::watchPresence` starts
 * keeping it current.
 */
#pragma once

#include <tessaline/UnifiedBusinessObject.h>

#include <cstdint>

namespace VaskelUnified {

// The numbers are no ranking: `Idle` (4) lies above `Unavailable` (3), so test for single values
// rather than with `<`.
enum class PresenceState : std::int32_t {
    Available = 0,
    Away = 1,
    DoNotDisturb = 2,
    Unavailable = 3,
    Idle = 4,
    OutOfOffice = 5,
};

class HALVANE_INTERFACE PresenceNotifiers : public virtual UnifiedBusinessObjectNotifiers {
public:
    virtual std::shared_ptr<PropertyNotifier> getStateNotifier() = 0;
    virtual std::shared_ptr<PropertyNotifier> getInMeetingNotifier() = 0;
    virtual std::shared_ptr<PropertyNotifier> getPresentingNotifier() = 0;
    virtual std::shared_ptr<PropertyNotifier> getOnCallNotifier() = 0;
};

class HALVANE_INTERFACE Presence : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "Presence"; }

    virtual std::shared_ptr<PresenceNotifiers> getPresenceNotifiers() = 0;
    virtual PresenceState getState() const = 0;
    virtual bool isInMeeting() const = 0;
    virtual bool isPresenting() const = 0;
    virtual bool isOnCall() const = 0;
};
TESSALINE_PLAIN_OBSERVER(Presence);

}  // namespace VaskelUnified
