#pragma once
// The wider reading, on request: texts of a slide beyond the text frames of its top-level shapes
// (table cells, shapes inside groups, diagram nodes, speaker notes, hyperlink targets, the shapes
// a slide shows from its layout and master, charts, embedded documents, review comments, legacy
// WordArt, text recognised in pictures). The exact reading takes none of them; each kind is
// asked for by name.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::host {

enum class IncludedKind : std::uint8_t {
    Table,
    Group,
    Diagram,
    Notes,
    Link,
    Master,
    Chart,
    Object,
    Comment,
    WordArt,
    Picture
};

// Every kind, in the fixed order in which names() lists them and the menu shows them.
inline constexpr std::initializer_list<IncludedKind> kAllIncludedKinds = {
    IncludedKind::Table,   IncludedKind::Group,   IncludedKind::Diagram, IncludedKind::Notes,
    IncludedKind::Link,    IncludedKind::Master,  IncludedKind::Chart,   IncludedKind::Object,
    IncludedKind::Comment, IncludedKind::WordArt, IncludedKind::Picture};

// The name a kind is asked for by: "tables", "groups", "diagrams", "notes", "links", "masters",
// "charts", "objects", "comments", "wordart", "pictures".
std::string_view includedKindName(IncludedKind kind);

// The kind names and "all", for messages: "tables, groups, ..., pictures or all".
std::string includedKindChoices();

// A set of kinds; empty for the exact reading.
class IncludedKinds {
  public:
    constexpr IncludedKinds() = default;
    // Every kind but pictures: text recognition is far slower than reading and needs its
    // language data installed, so it is asked for by name only.
    static IncludedKinds all();
    // "all", or kind names separated by commas; throws std::invalid_argument naming the unknown.
    static IncludedKinds parse(std::string_view list);

    bool has(IncludedKind kind) const { return (bits_ & bit(kind)) != 0; }
    bool empty() const { return bits_ == 0; }
    void add(IncludedKind kind) { bits_ |= bit(kind); }
    void remove(IncludedKind kind) { bits_ &= static_cast<std::uint16_t>(~bit(kind)); }
    // The names of the kinds in the set, in their fixed order, separated by ", ".
    std::string names() const;
    bool operator==(const IncludedKinds&) const = default;

  private:
    static constexpr std::uint16_t bit(IncludedKind kind) {
        return static_cast<std::uint16_t>(1u << static_cast<unsigned>(kind));
    }
    std::uint16_t bits_ = 0;
};

// One text of the wider reading, with where it stands on its slide.
struct IncludedText {
    IncludedKind kind = IncludedKind::Table;
    // The top-level shape (from 1) whose place in the slide's shape order it takes: a table,
    // group or diagram is read where it stands. 0 for what comes after all the slide's shapes:
    // its notes, then its links.
    int shape = 0;
    // Group: the member numbers (from 1) from the top-level group down to the shape.
    std::vector<int> groupPath{};
    // Table: the cell's row and column (from 1).
    int row = 0;
    int column = 0;
    // Same conventions as a shape's text: paragraphs joined by CR, line breaks as U+000B.
    // A link's text is its target as the address scanner should see it (linkText).
    std::string text{};
    // Where the text is kept when that is not the slide itself: the layout or master, chart,
    // embedded object, comment list or picture it comes from, as the format names it (a part
    // name, or a description such as "title master" where the format has no part names).
    // Empty for the slide's own texts.
    std::string source{};
    bool operator==(const IncludedText&) const = default;
};

// What the scanner should see of a hyperlink's target: for "mailto:" the address part,
// percent-decoded, without the query ("mailto:ann%40x.org?subject=Hi" gives "ann@x.org");
// any other target as it is.
std::string linkText(std::string_view target);

}  // namespace quorvane::host
