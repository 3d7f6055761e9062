#pragma once
// Record types of the binary PowerPoint stream and of its drawings, limited to the ones this
// reader looks at.

#include <cstdint>

namespace quorvane::host::ppt {

// Document structure
inline constexpr std::uint16_t kDocument = 0x03E8;
inline constexpr std::uint16_t kDocumentAtom = 0x03E9;
inline constexpr std::uint16_t kSlide = 0x03EE;
inline constexpr std::uint16_t kSlideAtom = 0x03EF;
inline constexpr std::uint16_t kNotes = 0x03F0;
inline constexpr std::uint16_t kMainMaster = 0x03F8;
inline constexpr std::uint16_t kSlidePersistAtom = 0x03F3;
inline constexpr std::uint16_t kDrawing = 0x040C;
inline constexpr std::uint16_t kSlideListWithText = 0x0FF0;
inline constexpr std::uint16_t kUserEditAtom = 0x0FF5;
inline constexpr std::uint16_t kCurrentUserAtom = 0x0FF6;
inline constexpr std::uint16_t kPersistDirectoryAtom = 0x1772;
inline constexpr std::uint16_t kCryptSession10Container = 0x2F14;

// Text
inline constexpr std::uint16_t kOutlineTextRefAtom = 0x0F9E;
inline constexpr std::uint16_t kTextHeaderAtom = 0x0F9F;
inline constexpr std::uint16_t kTextCharsAtom = 0x0FA0;
inline constexpr std::uint16_t kTextBytesAtom = 0x0FA8;
inline constexpr std::uint16_t kSlideNumberMetaCharAtom = 0x0FD8;
inline constexpr std::uint16_t kDateTimeMetaCharAtom = 0x0FF7;
inline constexpr std::uint16_t kGenericDateMetaCharAtom = 0x0FF8;
inline constexpr std::uint16_t kHeaderMetaCharAtom = 0x0FF9;
inline constexpr std::uint16_t kFooterMetaCharAtom = 0x0FFA;
inline constexpr std::uint16_t kRtfDateTimeMetaCharAtom = 0x1015;

// Header and footer settings
inline constexpr std::uint16_t kHeadersFooters = 0x0FD9;
inline constexpr std::uint16_t kHeadersFootersAtom = 0x0FDA;
inline constexpr std::uint16_t kCString = 0x0FBA;

// Shape client data
inline constexpr std::uint16_t kPlaceholderAtom = 0x0BC3;
inline constexpr std::uint16_t kExObjRefAtom = 0x0BC1;

// Embedded objects: listed in the document's external objects, each naming by persist id the
// record that keeps its storage.
inline constexpr std::uint16_t kExOleObjAtom = 0x0FC3;
inline constexpr std::uint16_t kExOleEmbed = 0x0FCC;
inline constexpr std::uint16_t kExOleObjStg = 0x1011;
// Of an embedded object's strings, the one naming the program it belongs to.
inline constexpr std::uint16_t kCStringInstanceProgId = 2;

// The pictures of the deck: the document's drawing group keeps the picture store, whose
// entries say where each picture lies in the "Pictures" stream.
inline constexpr std::uint16_t kDrawingGroup = 0x040B;
inline constexpr std::uint16_t kDggContainer = 0xF000;
inline constexpr std::uint16_t kBStoreContainer = 0xF001;
inline constexpr std::uint16_t kFbse = 0xF007;
inline constexpr std::uint16_t kBlipEmf = 0xF01A;
inline constexpr std::uint16_t kBlipWmf = 0xF01B;
inline constexpr std::uint16_t kBlipJpeg = 0xF01D;
inline constexpr std::uint16_t kBlipPng = 0xF01E;
inline constexpr std::uint16_t kBlipDib = 0xF01F;
inline constexpr std::uint16_t kBlipTiff = 0xF029;
inline constexpr std::uint16_t kBlipCmykJpeg = 0xF02A;

// Review comments, kept in a slide's programmable tags, in the binary tag of PowerPoint 2002.
inline constexpr std::uint16_t kProgTags = 0x1388;
inline constexpr std::uint16_t kProgBinaryTag = 0x138A;
inline constexpr std::uint16_t kBinaryTagDataBlob = 0x138B;
inline constexpr std::uint16_t kComment10 = 0x2EE0;
// Of a comment's strings, the one a person reads (the others are its author and initials).
inline constexpr std::uint16_t kCStringInstanceCommentText = 1;

// Hyperlinks: the document's list of external objects holds the targets; shapes and text
// ranges name them by id through interactive info.
inline constexpr std::uint16_t kExObjList = 0x0409;
inline constexpr std::uint16_t kExHyperlinkAtom = 0x0FD3;
inline constexpr std::uint16_t kExHyperlink = 0x0FD7;
inline constexpr std::uint16_t kInteractiveInfo = 0x0FF2;
inline constexpr std::uint16_t kInteractiveInfoAtom = 0x0FF3;

// Drawings
inline constexpr std::uint16_t kDgContainer = 0xF002;
inline constexpr std::uint16_t kSpgrContainer = 0xF003;
inline constexpr std::uint16_t kSpContainer = 0xF004;
inline constexpr std::uint16_t kFsp = 0xF00A;
inline constexpr std::uint16_t kChildAnchor = 0xF00F;
inline constexpr std::uint16_t kFopt = 0xF00B;
inline constexpr std::uint16_t kClientTextbox = 0xF00D;
inline constexpr std::uint16_t kClientAnchor = 0xF010;
inline constexpr std::uint16_t kClientData = 0xF011;
inline constexpr std::uint16_t kTertiaryFopt = 0xF122;

// The slide list with this instance lists the slides (others list masters and notes).
inline constexpr std::uint16_t kSlideListInstanceSlides = 0;
inline constexpr std::uint16_t kSlideListInstanceMasters = 1;
inline constexpr std::uint16_t kSlideListInstanceNotes = 2;

// Instances of the document's header and footer settings, and of their strings.
inline constexpr std::uint16_t kHeadersFootersInstanceSlides = 3;
inline constexpr std::uint16_t kHeadersFootersInstanceNotes = 4;
inline constexpr std::uint16_t kCStringInstanceUserDate = 0;
inline constexpr std::uint16_t kCStringInstanceHeader = 1;
inline constexpr std::uint16_t kCStringInstanceFooter = 2;
// Of a hyperlink's strings, the one naming its target.
inline constexpr std::uint16_t kCStringInstanceHyperlinkTarget = 1;

// Header tokens of the current user record.
inline constexpr std::uint32_t kPlainHeaderToken = 0xE391C05F;
inline constexpr std::uint32_t kEncryptedHeaderToken = 0xF3D1C4DF;

}  // namespace quorvane::host::ppt
