#pragma once

#include <cstdint>
#include <string>

namespace VaskelUnified {

/// One contact uri as one viewer knows it. Its cache creates it and calls the setters; the renderers
/// read it. Used on the viewer's thread. Texts are as the contact gave them, not escaped.
class IParticipant {
public:
    virtual ~IParticipant() = default;

    /// The second step of creation: links the framework's contact.
    virtual void initialize() = 0;

    /// Leaves the contact's photo callbacks. Until then the contact and the participant own each other.
    virtual void removePhotoCallback() = 0;

    /// Presence is followed only while the participant is on the page.
    virtual void setVisible(bool visible) = 0;
    virtual void setIsBlocked(bool blocked) = 0;
    /// Ignored in cloud mode, where the contact says whether it is a bot.
    virtual void setIsBot(bool bot) = 0;

    virtual std::string getUri() const = 0;
    /// The name the creator knew, or a placeholder when it knew none, until the contact names itself;
    /// from then on the contact's name, even an empty one (the initials are then empty too).
    virtual std::string getDisplayName() const = 0;
    virtual std::string getNameInitials() const = 0;
    /// Empty for a contact of the user's own organisation.
    virtual std::string getExternalDomain() const = 0;
    /// The colours of the avatar that shows the initials, for `formatHtmlColor`.
    virtual std::uint32_t getInitialAvatarColor() const = 0;
    virtual std::uint32_t getInitialAvatarBackgroundColor() const = 0;
    virtual bool isBot() const = 0;
    /// The last known presence code, for `presenceCssClass`; 0 when there is none.
    virtual std::int32_t getPresence() const = 0;
};

}  // namespace VaskelUnified
