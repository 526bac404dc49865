#include "utils/TextProcess/HtmlNesting.h"

#include "frame/Table.h"

#include <algorithm>
#include <array>

namespace VaskelUnified::TextProcessUtil {
namespace {

using Kind = HtmlNesting::Kind;

/// How the HTML parser treats a start tag in the body.
struct Traits {
    Kind kind = Kind::Other;
    /// It closes an open paragraph.
    bool closesParagraph = false;
    /// A paragraph outside it is out of scope for what starts inside it.
    bool boundsButtonScope = false;
    /// A list item outside it is out of reach for one that starts inside it: the special elements
    /// but address, div and p.
    bool stopsItemSearch = false;
    /// It has no content, and ends where it starts.
    bool isVoid = false;
    /// Its content is no tree of elements in the body, or it is no element there at all.
    bool readApart = false;
};

constexpr Traits kBlock{.closesParagraph = true, .stopsItemSearch = true};
constexpr Traits kSpecial{.stopsItemSearch = true};
constexpr Traits kVoid{.stopsItemSearch = true, .isVoid = true};
constexpr Traits kScopeBound{.boundsButtonScope = true, .stopsItemSearch = true};
constexpr Traits kApart{.stopsItemSearch = true, .readApart = true};
constexpr Traits kHeading{.kind = Kind::Heading, .closesParagraph = true, .stopsItemSearch = true};

/// Sorted by name, for a binary search. Elements not listed are ordinary ones.
constexpr Row<std::string_view, Traits> kTraits[] = {
    {"address", {.closesParagraph = true}},
    {"applet", kScopeBound},
    {"area", kVoid},
    {"article", kBlock},
    {"aside", kBlock},
    {"base", kVoid},
    {"basefont", kVoid},
    {"bgsound", kVoid},
    {"blockquote", kBlock},
    {"body", kApart},
    {"br", kVoid},
    {"button", kScopeBound},
    {"caption", {.kind = Kind::Caption, .boundsButtonScope = true, .stopsItemSearch = true}},
    {"center", kBlock},
    {"col", {.kind = Kind::Column, .stopsItemSearch = true, .isVoid = true}},
    {"colgroup", {.kind = Kind::ColumnGroup, .stopsItemSearch = true}},
    {"dd", {.kind = Kind::Definition, .closesParagraph = true, .stopsItemSearch = true}},
    {"details", kBlock},
    {"dialog", {.closesParagraph = true}},
    {"dir", kBlock},
    {"div", {.closesParagraph = true}},
    {"dl", kBlock},
    {"dt", {.kind = Kind::Definition, .closesParagraph = true, .stopsItemSearch = true}},
    {"embed", kVoid},
    {"fieldset", kBlock},
    {"figcaption", kBlock},
    {"figure", kBlock},
    {"footer", kBlock},
    {"form", kBlock},
    {"frame", kApart},
    {"frameset", kApart},
    {"h1", kHeading},
    {"h2", kHeading},
    {"h3", kHeading},
    {"h4", kHeading},
    {"h5", kHeading},
    {"h6", kHeading},
    {"head", kApart},
    {"header", kBlock},
    {"hgroup", kBlock},
    {"hr", {.closesParagraph = true, .stopsItemSearch = true, .isVoid = true}},
    {"html", kApart},
    {"iframe", kApart},
    {"img", kVoid},
    {"input", kVoid},
    {"keygen", kVoid},
    {"li", {.kind = Kind::ListItem, .closesParagraph = true, .stopsItemSearch = true}},
    {"link", kVoid},
    {"listing", kBlock},
    {"main", kBlock},
    {"marquee", kScopeBound},
    {"menu", kBlock},
    {"meta", kVoid},
    {"nav", kBlock},
    {"noembed", kApart},
    {"noframes", kApart},
    {"noscript", kApart},
    {"object", kScopeBound},
    {"ol", kBlock},
    {"p", {.kind = Kind::Paragraph, .closesParagraph = true}},
    {"param", kVoid},
    {"plaintext", kApart},
    {"pre", kBlock},
    {"script", kApart},
    {"search", kBlock},
    {"section", kBlock},
    {"select", kSpecial},
    {"source", kVoid},
    {"style", kApart},
    {"summary", kBlock},
    {"table",
     {.kind = Kind::Table, .closesParagraph = true, .boundsButtonScope = true, .stopsItemSearch = true}},
    {"tbody", {.kind = Kind::Section, .stopsItemSearch = true}},
    {"td", {.kind = Kind::Cell, .boundsButtonScope = true, .stopsItemSearch = true}},
    {"template", kApart},
    {"textarea", kApart},
    {"tfoot", {.kind = Kind::Section, .stopsItemSearch = true}},
    {"th", {.kind = Kind::Cell, .boundsButtonScope = true, .stopsItemSearch = true}},
    {"thead", {.kind = Kind::Section, .stopsItemSearch = true}},
    {"title", kApart},
    {"tr", {.kind = Kind::Row, .stopsItemSearch = true}},
    {"track", kVoid},
    {"ul", kBlock},
    {"wbr", kVoid},
    {"xmp", kApart},
};

static_assert(std::ranges::is_sorted(kTraits, {}, &Row<std::string_view, Traits>::key));

Traits traitsOf(std::string_view name) {
    const auto row = std::ranges::lower_bound(kTraits, name, {}, &Row<std::string_view, Traits>::key);
    return row != std::end(kTraits) && row->key == name ? row->value : Traits{};
}

}  // namespace

bool HtmlNesting::admits(std::string_view name) const {
    const Traits traits = traitsOf(name);
    const Context& context = here();
    switch (traits.kind) {
    case Kind::Section:
    case Kind::Caption:
    case Kind::ColumnGroup:
        return context.parent == Kind::Table;
    case Kind::Row:
        return context.parent == Kind::Table || context.parent == Kind::Section;
    case Kind::Cell:
        return context.parent == Kind::Row;
    case Kind::Column:
        return context.parent == Kind::Table || context.parent == Kind::ColumnGroup;
    case Kind::Heading:
        if (context.headingOpen) {
            return false;
        }
        break;
    case Kind::ListItem:
        if (context.listItemInReach) {
            return false;
        }
        break;
    case Kind::Definition:
        if (context.definitionInReach) {
            return false;
        }
        break;
    default:
        break;
    }
    // Between the parts of a table, a table ends that table and starts another.
    return !isBetweenTableParts() && !traits.readApart &&
           !(traits.closesParagraph && context.paragraphInButtonScope);
}

bool HtmlNesting::isBetweenTableParts() const {
    const Kind parent = here().parent;
    return parent == Kind::Table || parent == Kind::Section || parent == Kind::Row ||
           parent == Kind::ColumnGroup;
}

bool HtmlNesting::movesBeforeTable(std::string_view name) const {
    switch (traitsOf(name).kind) {
    case Kind::Section:
    case Kind::Row:
    case Kind::Cell:
    case Kind::Caption:
    case Kind::ColumnGroup:
    case Kind::Column:
        return false;
    default:
        // A table too: the HTML parser ends the open one and starts a table of its own.
        return isBetweenTableParts();
    }
}

std::size_t HtmlNesting::endTable() {
    const auto isWrittenTable = [](const Open& open) {
        return open.written && open.inside.parent == Kind::Table;
    };
    const auto table = std::ranges::find_if(elements.rbegin(), elements.rend(), isWrittenTable);
    if (table == elements.rend()) {
        return 0;
    }
    const auto first = std::prev(table.base());
    const Context outside = first == elements.begin() ? body() : std::prev(first)->inside;
    std::size_t ended = 0;
    for (auto open = first; open != elements.end(); ++open) {
        ended += open->written ? 1 : 0;
        *open = {.inside = outside, .written = false};
    }
    return ended;
}

bool HtmlNesting::isVoid(std::string_view name) {
    return traitsOf(name).isVoid;
}

bool HtmlNesting::dropsFirstLineBreak(std::string_view name) {
    return name == "pre" || name == "listing" || name == "textarea";
}

void HtmlNesting::open(std::string_view name, bool written) {
    const Context& outside = here();
    if (!written) {
        elements.push_back({.inside = outside, .written = false});
        return;
    }
    const Traits traits = traitsOf(name);
    const bool reachesOut = !traits.stopsItemSearch;
    elements.push_back(
        {.inside = {.parent = traits.kind,
                    .paragraphInButtonScope = traits.kind == Kind::Paragraph ||
                                              (!traits.boundsButtonScope && outside.paragraphInButtonScope),
                    .headingOpen = traits.kind == Kind::Heading || outside.headingOpen,
                    .listItemInReach =
                        traits.kind == Kind::ListItem || (reachesOut && outside.listItemInReach),
                    .definitionInReach =
                        traits.kind == Kind::Definition || (reachesOut && outside.definitionInReach)},
         .written = true});
}

bool HtmlNesting::close() {
    if (elements.empty()) {
        return false;
    }
    const bool written = elements.back().written;
    elements.pop_back();
    return written;
}

const HtmlNesting::Context& HtmlNesting::here() const {
    return elements.empty() ? body() : elements.back().inside;
}

const HtmlNesting::Context& HtmlNesting::body() {
    static constexpr Context kBody;
    return kBody;
}

}  // namespace VaskelUnified::TextProcessUtil
