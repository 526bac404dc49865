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
    /// A formatting element: where the HTML parser ends it early, it starts it anew with what follows.
    bool reopens = false;
    /// A browser lays it out as a block of its own, though its parser ends nothing for it.
    bool isBlockOnly = false;
    /// A browser shows it as a box of its own among the words beside it, or not at all: what it holds
    /// stands apart from them where the element is left out.
    bool standsApart = false;
};

constexpr Traits kBlock{.closesParagraph = true, .stopsItemSearch = true};
constexpr Traits kSpecial{.stopsItemSearch = true};
constexpr Traits kVoid{.stopsItemSearch = true, .isVoid = true};
constexpr Traits kScopeBound{.boundsButtonScope = true, .stopsItemSearch = true};
constexpr Traits kApart{.stopsItemSearch = true, .readApart = true};
constexpr Traits kHeading{.kind = Kind::Heading, .closesParagraph = true, .stopsItemSearch = true};
constexpr Traits kFormatting{.reopens = true};
constexpr Traits kLaidOutAsBlock{.isBlockOnly = true};
constexpr Traits kStandsApart{.standsApart = true};
constexpr Traits kApartAndStandsApart{.stopsItemSearch = true, .readApart = true, .standsApart = true};

/// Sorted by name, for a binary search. Elements not listed are ordinary ones.
constexpr Row<std::string_view, Traits> kTraits[] = {
    {"a", kFormatting},
    {"address", {.closesParagraph = true}},
    {"applet", kScopeBound},
    {"area", kVoid},
    {"article", kBlock},
    {"aside", kBlock},
    {"audio", kStandsApart},
    {"b", kFormatting},
    {"base", kVoid},
    {"basefont", kVoid},
    {"bgsound", kVoid},
    {"big", kFormatting},
    {"blockquote", kBlock},
    {"body", kApart},
    {"br", kVoid},
    {"button", kScopeBound},
    {"canvas", kStandsApart},
    {"caption", {.kind = Kind::Caption, .boundsButtonScope = true, .stopsItemSearch = true}},
    {"center", kBlock},
    {"code", kFormatting},
    {"col", {.kind = Kind::Column, .stopsItemSearch = true, .isVoid = true}},
    {"colgroup", {.kind = Kind::ColumnGroup, .stopsItemSearch = true}},
    {"dd", {.kind = Kind::Definition, .closesParagraph = true, .stopsItemSearch = true}},
    {"details", kBlock},
    {"dialog", {.closesParagraph = true}},
    {"dir", kBlock},
    {"div", {.closesParagraph = true}},
    {"dl", kBlock},
    {"dt", {.kind = Kind::Definition, .closesParagraph = true, .stopsItemSearch = true}},
    {"em", kFormatting},
    {"embed", kVoid},
    {"fieldset", kBlock},
    {"figcaption", kBlock},
    {"figure", kBlock},
    {"font", kFormatting},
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
    {"i", kFormatting},
    {"iframe", kApartAndStandsApart},
    {"img", kVoid},
    {"input", kVoid},
    {"keygen", kVoid},
    {"legend", kLaidOutAsBlock},
    {"li", {.kind = Kind::ListItem, .closesParagraph = true, .stopsItemSearch = true}},
    {"link", kVoid},
    {"listing", kBlock},
    {"main", kBlock},
    {"marquee", kScopeBound},
    {"menu", kBlock},
    {"meta", kVoid},
    {"nav", kBlock},
    {"nobr", kFormatting},
    {"noembed", kApartAndStandsApart},
    {"noframes", kApartAndStandsApart},
    {"noscript", kApartAndStandsApart},
    {"object", kScopeBound},
    {"ol", kBlock},
    {"optgroup", kLaidOutAsBlock},
    {"option", kLaidOutAsBlock},
    {"p", {.kind = Kind::Paragraph, .closesParagraph = true}},
    {"param", kVoid},
    {"plaintext", kApartAndStandsApart},
    {"pre", kBlock},
    {"s", kFormatting},
    {"script", kApartAndStandsApart},
    {"search", kBlock},
    {"section", kBlock},
    {"select", kSpecial},
    {"small", kFormatting},
    {"source", kVoid},
    {"strike", kFormatting},
    {"strong", kFormatting},
    {"style", kApartAndStandsApart},
    {"summary", kBlock},
    {"svg", kStandsApart},
    {"table",
     {.kind = Kind::Table, .closesParagraph = true, .boundsButtonScope = true, .stopsItemSearch = true}},
    {"tbody", {.kind = Kind::Section, .stopsItemSearch = true}},
    {"td", {.kind = Kind::Cell, .boundsButtonScope = true, .stopsItemSearch = true}},
    {"template", kApartAndStandsApart},
    {"textarea", kApartAndStandsApart},
    {"tfoot", {.kind = Kind::Section, .stopsItemSearch = true}},
    {"th", {.kind = Kind::Cell, .boundsButtonScope = true, .stopsItemSearch = true}},
    {"thead", {.kind = Kind::Section, .stopsItemSearch = true}},
    {"title", kApartAndStandsApart},
    {"tr", {.kind = Kind::Row, .stopsItemSearch = true}},
    {"track", kVoid},
    {"tt", kFormatting},
    {"u", kFormatting},
    {"ul", kBlock},
    {"video", kStandsApart},
    {"wbr", kVoid},
    {"xmp", kApartAndStandsApart},
};

static_assert(std::ranges::is_sorted(kTraits, {}, &Row<std::string_view, Traits>::key));

Traits traitsOf(std::string_view name) {
    const auto row = std::ranges::lower_bound(kTraits, name, {}, &Row<std::string_view, Traits>::key);
    return row != std::end(kTraits) && row->key == name ? row->value : Traits{};
}

bool isTablePart(Kind kind) {
    switch (kind) {
    case Kind::Section:
    case Kind::Row:
    case Kind::Cell:
    case Kind::Caption:
    case Kind::ColumnGroup:
    case Kind::Column:
        return true;
    default:
        return false;
    }
}

constexpr std::string_view kRowAndCell[] = {"tr", "td"};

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
    const bool betweenTableParts = context.parent == Kind::Table || context.parent == Kind::Section ||
                                   context.parent == Kind::Row || context.parent == Kind::ColumnGroup;
    return !betweenTableParts && !traits.readApart &&
           !(traits.closesParagraph && context.paragraphInButtonScope);
}

HtmlNesting::Room HtmlNesting::makeRoom(std::string_view name, bool kept) {
    const Kind kind = traitsOf(name).kind;
    Room room;
    if (isTablePart(kind)) {
        while (!elements.empty() && elements.back().added) {
            room.ended += elements.back().written ? 1 : 0;
            elements.pop_back();
        }
    }
    // Any other element that is left out gives way to its content, which then finds its room.
    if (!kept && kind != Kind::Cell) {
        return room;
    }
    if (here().parent == Kind::ColumnGroup && kind != Kind::Column) {
        room.ended += endFrom(here().current);
    }
    // A table between the parts of another is left out, and its parts join those of the other: a row
    // and a cell for it would nest each such table two levels deeper than the sender did.
    if ((isTablePart(kind) && kind != Kind::Cell) || kind == Kind::Table) {
        return room;
    }
    const Kind parent = here().parent;
    if (parent == Kind::Table || parent == Kind::Section) {
        // A cell that is kept stays as it is, in a row of its own.
        room.started = std::span(kRowAndCell).first(kind == Kind::Cell && kept ? 1 : 2);
    } else if (parent == Kind::Row && !(kind == Kind::Cell && kept)) {
        room.started = std::span(kRowAndCell).last(1);
    } else {
        return room;
    }
    for (const std::string_view part : room.started) {
        push(part, true, true);
    }
    return room;
}

std::size_t HtmlNesting::endBefore(std::string_view name) {
    const Traits traits = traitsOf(name);
    const Context& context = here();
    std::size_t place = 0;
    if (traits.kind == Kind::ListItem && context.listItemInReach) {
        place = context.listItemInReach;
    } else if (traits.kind == Kind::Definition && context.definitionInReach) {
        place = context.definitionInReach;
    } else if (traits.closesParagraph && context.paragraphInButtonScope) {
        place = context.paragraphInButtonScope;
    } else if (traits.kind == Kind::Heading && context.parent == Kind::Heading) {
        place = context.current;
    }
    return place == 0 || context.formatting > place ? 0 : endFrom(place);
}

std::size_t HtmlNesting::endFrom(std::size_t place) {
    const auto first = elements.begin() + static_cast<std::ptrdiff_t>(place - 1);
    const Context outside = first == elements.begin() ? body() : std::prev(first)->inside;
    std::size_t ended = 0;
    for (auto open = first; open != elements.end(); ++open) {
        ended += open->written ? 1 : 0;
        *open = {.inside = outside, .written = false, .added = open->added};
    }
    return ended;
}

bool HtmlNesting::isVoid(std::string_view name) {
    return traitsOf(name).isVoid;
}

bool HtmlNesting::dropsFirstLineBreak(std::string_view name) {
    return name == "pre" || name == "listing" || name == "textarea";
}

bool HtmlNesting::breaksLine(std::string_view name) {
    const Traits traits = traitsOf(name);
    return traits.closesParagraph || traits.isBlockOnly ||
           (isTablePart(traits.kind) && traits.kind != Kind::ColumnGroup && traits.kind != Kind::Column);
}

bool HtmlNesting::standsApart(std::string_view name) {
    return breaksLine(name) || traitsOf(name).standsApart;
}

void HtmlNesting::open(std::string_view name, bool written) {
    push(name, written, false);
}

void HtmlNesting::push(std::string_view name, bool written, bool added) {
    const Context& outside = here();
    if (!written) {
        elements.push_back({.inside = outside, .written = false, .added = added});
        return;
    }
    const Traits traits = traitsOf(name);
    const std::size_t place = elements.size() + 1;
    const bool reachesOut = !traits.stopsItemSearch;
    const auto own = [&](bool is, std::size_t inherited) { return is ? place : inherited; };
    elements.push_back({.inside = {.parent = traits.kind,
                                   .current = place,
                                   .paragraphInButtonScope =
                                       own(traits.kind == Kind::Paragraph,
                                           traits.boundsButtonScope ? 0 : outside.paragraphInButtonScope),
                                   .headingOpen = traits.kind == Kind::Heading || outside.headingOpen,
                                   .listItemInReach = own(traits.kind == Kind::ListItem,
                                                          reachesOut ? outside.listItemInReach : 0),
                                   .definitionInReach = own(traits.kind == Kind::Definition,
                                                            reachesOut ? outside.definitionInReach : 0),
                                   .formatting = own(traits.reopens, outside.formatting)},
                        .written = true,
                        .added = added});
}

std::size_t HtmlNesting::close() {
    std::size_t ended = 0;
    while (!elements.empty()) {
        const Open last = elements.back();
        elements.pop_back();
        ended += last.written ? 1 : 0;
        if (!last.added) {
            break;
        }
    }
    return ended;
}

const HtmlNesting::Context& HtmlNesting::here() const {
    return elements.empty() ? body() : elements.back().inside;
}

const HtmlNesting::Context& HtmlNesting::body() {
    static constexpr Context kBody;
    return kBody;
}

}  // namespace VaskelUnified::TextProcessUtil
