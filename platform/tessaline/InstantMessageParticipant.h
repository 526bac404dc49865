#pragma once

#include <tessaline/Contact.h>

namespace VaskelUnified {

enum class ParticipantRole : std::int32_t { None = 0, Guest = 1, Visitor = 2, Member = 3, Moderator = 4 };

class HALVANE_INTERFACE InstantMessageParticipantNotifiers : public virtual UnifiedBusinessObjectNotifiers {
public:
    virtual std::shared_ptr<PropertyNotifier> getRoleNotifier() = 0;
};

/// A person as one conversation knows them. All their messages there name the same object.
class HALVANE_INTERFACE InstantMessageParticipant : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "InstantMessageParticipant"; }

    virtual std::shared_ptr<InstantMessageParticipantNotifiers> getInstantMessageParticipantNotifiers() = 0;
    virtual std::string getUri() const = 0;
    virtual std::string getDisplayName() const = 0;
    virtual std::shared_ptr<Contact> getContact() const = 0;
    virtual ParticipantRole getRole() const = 0;
    virtual bool isTyping() const = 0;
    /// A number that tells this participant's colour from the others'.
    virtual std::int32_t getColorIndex() const = 0;
};
TESSALINE_PLAIN_OBSERVER(InstantMessageParticipant);

using ParticipantList = SharedList<std::shared_ptr<InstantMessageParticipant>>;

}  // namespace VaskelUnified
