/*
 * Collects the readable texts of one comment part, streaming its elements once.
 * readOoxmlCommentTexts checks the root, picks the older or the threaded namespace from it, and
 * hands each later element to CommentCollector::visit, which gives it a role from its parent's
 * role through roleOf. roleOf also starts text bodies and appends text, paragraph marks and line
 * breaks to the string current_ points at. A comment and its replies are flushed into texts_ when
 * the next child of the list starts, and the last one by take().
 */
#include "host/ooxml/ooxml_comment_texts.h"

#include <optional>

#include "host/model/read_failures.h"
#include "host/ooxml/ooxml_slide.h"
#include "host/xml/xml_role_stack.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {
namespace {

enum class Role : std::uint8_t {
    List,       // the comment list
    Comment,    // p:cm, p188:cm
    Replies,    // p188:replyLst
    Reply,      // p188:reply
    TextBody,   // p188:txBody
    Paragraph,  // a:p
    Run,        // a:r, a:fld
};

class CommentCollector {
  public:
    // textBytesBefore seeds the running count, so the text cap also covers text read before this
    // part.
    CommentCollector(const ReadLimits& limits, std::uint64_t textBytesBefore, bool threaded)
        : limits_(limits),
          textBytes_(textBytesBefore),
          ns_(threaded ? XmlNamespace::PowerPointComments2018 : XmlNamespace::PresentationML),
          roles_(Role::List) {}

    // An element at depth 2 is a new child of the list, so the previous comment and its replies
    // are complete and are flushed before it is looked at.
    void visit(XmlStreamWalker& walker) {
        const std::uint32_t depth = walker.depth();
        if (depth == 2) {
            finishComment();
        }
        roles_.enter(walker, roleOf(walker, roles_.parentOf(walker)));
    }

    std::vector<std::string> take() {
        finishComment();
        return std::move(texts_);
    }

  private:
    // Gives the element's role under its parent's role, or nullopt when the element is not
    // followed; some cases also act on the text they find at once.
    std::optional<Role> roleOf(XmlStreamWalker& walker, Role parent) {
        constexpr auto dml = XmlNamespace::DrawingML;
        switch (parent) {
            case Role::List:
                if (!walker.is(ns_, "cm")) {
                    return std::nullopt;
                }
                replies_.clear();
                return Role::Comment;
            case Role::Comment:
                // The older list keeps a comment's whole text in p:text, read here in one go.
                if (ns_ == XmlNamespace::PresentationML) {
                    if (walker.is(ns_, "text")) {
                        start(comment_);
                        walker.appendText(comment_);
                        check(comment_);
                    }
                    return std::nullopt;
                }
                if (walker.is(ns_, "replyLst")) {
                    return Role::Replies;
                }
                if (walker.is(ns_, "txBody")) {
                    start(comment_);
                    current_ = &comment_;
                    return Role::TextBody;
                }
                return std::nullopt;
            case Role::Replies:
                return walker.is(ns_, "reply") ? std::optional<Role>(Role::Reply) : std::nullopt;
            case Role::Reply:
                if (!walker.is(ns_, "txBody")) {
                    return std::nullopt;
                }
                // Each reply body gets its own string; current_ points at it only until the next
                // emplace_back, which may move the strings and is followed at once by a new
                // current_.
                start(replies_.emplace_back());
                current_ = &replies_.back();
                return Role::TextBody;
            case Role::TextBody:
                if (!walker.is(dml, "p")) {
                    return std::nullopt;
                }
                // Paragraphs after the first are set off by '\r': paragraphs A, B and C give
                // "A\rB\rC".
                if (paragraphs_++ > 0) {
                    *current_ += '\r';
                }
                return Role::Paragraph;
            case Role::Paragraph:
                if (walker.is(dml, "br")) {
                    *current_ += '\v';
                    return std::nullopt;
                }
                return walker.is(dml, "r") || walker.is(dml, "fld") ? std::optional<Role>(Role::Run)
                                                                    : std::nullopt;
            case Role::Run:
                if (walker.is(dml, "t")) {
                    walker.appendText(*current_);
                    check(*current_);
                }
                return std::nullopt;
        }
        return std::nullopt;
    }

    // A comment's text or a reply's; a second text body of one comment replaces the first.
    void start(std::string& text) {
        // Comment and reply bodies are counted together over the whole part; with a cap of 100,
        // the 101st body throws.
        if (++count_ > limits_.maxShapesPerSlide) {
            throw tooLargeError("a slide has more than " +
                                std::to_string(limits_.maxShapesPerSlide) +
                                " comments and replies");
        }
        text.clear();
        paragraphs_ = 0;
    }

    // Replies not yet counted are within the part, which maxPartBytes bounds.
    void check(const std::string& text) const {
        // textBytes_ holds textBytesBefore plus the flushed texts; with 900 bytes before and a cap
        // of 1000, a current text of 101 bytes throws.
        if (textBytes_ + text.size() > limits_.maxTextBytes) {
            throwTextTooLarge(limits_);
        }
    }

    // The comment, then its replies, as the comment pane shows them.
    void finishComment() {
        if (!comment_.empty()) {
            textBytes_ += comment_.size();
            texts_.push_back(std::move(comment_));
        }
        for (std::string& reply : replies_) {
            if (!reply.empty()) {
                textBytes_ += reply.size();
                texts_.push_back(std::move(reply));
            }
        }
        // Moved-from strings are valid but unspecified, so they are cleared before reuse.
        comment_.clear();
        replies_.clear();
        current_ = nullptr;
    }

    const ReadLimits& limits_;
    std::uint64_t textBytes_;
    const XmlNamespace ns_;
    XmlRoleStack<Role> roles_;
    std::vector<std::string> texts_;
    std::string comment_;
    std::vector<std::string> replies_;
    std::string* current_ = nullptr;
    std::size_t paragraphs_ = 0;
    std::uint64_t count_ = 0;
};

}  // namespace

std::vector<std::string> readOoxmlCommentTexts(XmlStreamWalker& walker, const ReadLimits& limits,
                                               std::uint64_t textBytesBefore) {
    // An empty part, or a root that is neither cmLst, is no comment list.
    if (!walker.next()) {
        throw corruptError("the part " + walker.partName() + " holds no comments");
    }
    const bool threaded = walker.is(XmlNamespace::PowerPointComments2018, "cmLst");
    if (!threaded && !walker.is(XmlNamespace::PresentationML, "cmLst")) {
        throw corruptError("the part " + walker.partName() + " holds no comments");
    }
    CommentCollector collector(limits, textBytesBefore, threaded);
    while (walker.next()) {
        collector.visit(walker);
    }
    // take flushes the last comment, after which no depth-2 element follows.
    return collector.take();
}

}  // namespace quorvane::host
