#pragma once

#include <tessaline/Contact.h>
#include <tessaline/ServiceFactory.h>

namespace VaskelUnified {

/// The directory of contacts. Colours are numbers of the form 0xRRGGBB.
class HALVANE_INTERFACE ContactService : public UnifiedService {
public:
    static constexpr std::string_view kServiceName = "class VaskelUnified::ContactService";
    std::string getInterfaceName() const override { return "ContactService"; }

    virtual std::shared_ptr<Contact> findContact(const std::string& uri) const = 0;
    virtual std::shared_ptr<Contact> findOrCreateContact(const std::string& uri) = 0;
    /// The signed-in user.
    virtual std::shared_ptr<Contact> getSelfContact() const = 0;

    /// The text and colours of the avatar that stands in for a missing photo.
    virtual std::string getNameInitials(const std::string& displayName) const = 0;
    virtual std::uint32_t getAvatarColor(const std::string& displayName) const = 0;
    virtual std::uint32_t getAvatarBackgroundColor() const = 0;
};
TESSALINE_PLAIN_FAMILY(ContactService);

}  // namespace VaskelUnified
