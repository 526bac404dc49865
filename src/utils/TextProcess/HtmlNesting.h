#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace VaskelUnified::TextProcessUtil {

/// Follows the elements that the filter writes, and tells which it may write where without a browser's
/// HTML parser building another tree than the XML one: an element that the HTML parser would close,
/// move or drop there is left out, and its content stays.
///
/// That matters most for table parts. A body stands inside a table cell in the saved transcript, and
/// there the HTML parser takes a row or a cell that is not in a table of the body's own for a new row
/// or cell of the transcript. So a table part stays only right inside the part that holds it, and a
/// table only where a new table may start. A paragraph takes no block inside it, and a list item no list
/// item that the HTML parser would take for its sibling. Where the HTML parser would move anything else
/// from between the parts of a table to before it, the table ends instead (`endTable`).
///
/// A heading takes no heading inside it, at any depth: each sets its font relative to the one around
/// it, so that headings inside headings would grow without bound.
///
/// Costs the same for every element, however deep, and each element is ended with a table once at most.
class HtmlNesting {
public:
    /// Whether an element of that lower-case name may be written inside the open elements.
    bool admits(std::string_view name) const;
    /// Whether the open elements are a table, a section, a row or a column group, where the HTML parser
    /// moves any element but a table part, and any text but white space, to before the table.
    bool isBetweenTableParts() const;
    /// Whether an element of that lower-case name, or text where the name is empty, would be moved from
    /// here to before the table.
    bool movesBeforeTable(std::string_view name) const;
    /// Ends the innermost written table here, so that what comes next follows it in both trees, and
    /// lets what is left of the table give way to its content. Returns how many written elements end:
    /// the table and those of its parts that are open.
    std::size_t endTable();
    /// Whether the HTML parser takes an element of that lower-case name for one without content, so
    /// that what the XML element holds is to follow it instead.
    static bool isVoid(std::string_view name);

    /// Whether the HTML parser drops a line break right after the start tag of an element of that
    /// lower-case name.
    static bool dropsFirstLineBreak(std::string_view name);

    /// An element has started; what it holds goes into it when `written`, else into its parent.
    void open(std::string_view name, bool written);
    /// The element that opened last has ended. Returns whether it was written.
    bool close();

    /// The elements that the HTML parser places by rules of their own. A section is a tbody, thead or
    /// tfoot, a cell a td or th, a definition a dd or dt.
    enum class Kind {
        Other,
        Table,
        Section,
        Row,
        Cell,
        Caption,
        ColumnGroup,
        Column,
        Heading,
        Paragraph,
        ListItem,
        Definition
    };

private:
    /// What the HTML parser would make of the next start tag, given the written elements.
    struct Context {
        Kind parent = Kind::Other;
        bool paragraphInButtonScope = false;
        /// A written heading holds this, at any depth.
        bool headingOpen = false;
        bool listItemInReach = false;
        bool definitionInReach = false;
    };
    struct Open {
        Context inside;
        bool written;
    };

    const Context& here() const;
    /// Outside every element of the body.
    static const Context& body();

    std::vector<Open> elements;
};

}  // namespace VaskelUnified::TextProcessUtil
