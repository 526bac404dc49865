#pragma once

#include <tessaline/ConversationMessage.h>

namespace VaskelUnified {

/// `Fuschia` is how the security-label protocol spells it.
enum class LabelColor : std::int32_t {
    Unknown,
    Aqua,
    Black,
    Blue,
    Fuschia,
    Gray,
    Green,
    Lime,
    Maroon,
    Navy,
    Olive,
    Purple,
    Red,
    Silver,
    Teal,
    White,
    Yellow,
    Orange,
};

/// The security label of a message.
class HALVANE_INTERFACE IMLabel : public virtual UnifiedBusinessObject {
public:
    std::string getInterfaceName() const override { return "IMLabel"; }

    virtual std::string getText() const = 0;
    virtual LabelColor getForegroundColor() const = 0;
    virtual LabelColor getBackgroundColor() const = 0;
};
TESSALINE_PLAIN_FAMILY(IMLabel);

/// A text that somebody wrote.
class HALVANE_INTERFACE InstantMessage : public ConversationMessage {
public:
    std::string getInterfaceName() const override { return "InstantMessage"; }

    /// XHTML that has been through the `EmoticonRichTextReplaceCallback`.
    virtual std::string getBody() const = 0;
    virtual bool isEdited() const = 0;
    /// When the text was last edited, in microseconds since 1970 (UTC).
    virtual std::int64_t getEditedTime() const = 0;
    virtual std::shared_ptr<IMLabel> getLabel() const = 0;
};
TESSALINE_PLAIN_FAMILY(InstantMessage);

/// A hit of a search.
class HALVANE_INTERFACE SearchMatchInstantMessage : public InstantMessage {
public:
    std::string getInterfaceName() const override { return "SearchMatchInstantMessage"; }
};

/// A hit of one of the user's standing filters.
class HALVANE_INTERFACE FilterMatchInstantMessage : public InstantMessage {
public:
    std::string getInterfaceName() const override { return "FilterMatchInstantMessage"; }
};

}  // namespace VaskelUnified
