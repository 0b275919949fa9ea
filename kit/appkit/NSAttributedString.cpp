#include "kit/appkit/NSAttributedString.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "kit/appkit/NSGraphicsContext.h"
#include "kit/appkit/NSStringDrawing.h"
#include "kit/foundation/Utf8.h"

namespace kit {

namespace {
struct RunEntry {
    std::uint32_t textEnd;
    // The attributes' offset in the block times 16, plus which attributes are present; 0: none.
    std::uint32_t packed;
};
}  // namespace

// The block's layout, in this order:
//   the header (reference count; number of runs and, for a block in a piece, its place there);
//   one RunEntry a run: where its text ends, and where its attributes lie and which they are;
//   the text of all runs side by side;
//   the attribute values, each set 8-aligned: the font, foreground colour, background colour and
//   paragraph style that the set holds, in that order.
// Every value in it is trivially copyable, so the block is freed without running destructors.
struct NSAttributedString::Block {
    mutable std::atomic<std::uint32_t> references;
    // The number of runs; for a block in an arena's piece, also where in the piece it lies.
    std::uint32_t place;

    static constexpr std::uint32_t kInPiece = 1u << 31;
    static constexpr std::uint32_t kRunBits = 15;  // runs of a block in a piece: fewer than 2^15
    static constexpr std::size_t kMostRunsInPiece = (std::size_t{1} << kRunBits) - 1;

    std::uint32_t runCount() const {
        return (place & kInPiece) ? (place & ((1u << kRunBits) - 1)) : place;
    }
    // The piece that holds the block; none for a block of its own.
    Arena::Piece* piece() const;

    const RunEntry* runs() const {
        return reinterpret_cast<const RunEntry*>(reinterpret_cast<const char*>(this) +
                                                 sizeof(Block));
    }
    const char* text() const {
        return reinterpret_cast<const char*>(this) + sizeof(Block) + runCount() * sizeof(RunEntry);
    }
    std::size_t textSize() const { return runs()[runCount() - 1].textEnd; }
};

// A piece of an arena: a count of the blocks in it (and one for the arena while it fills the
// piece), then the blocks side by side, each 8-aligned.
struct NSAttributedString::Arena::Piece {
    std::atomic<std::uint32_t> holders;
};

namespace {
constexpr std::size_t kPieceSize = std::size_t{16} * 1024;
constexpr std::size_t kPieceHeader = 8;
// A block at most this large goes into a piece; a larger one is allocated on its own.
constexpr std::size_t kLargestInPiece = kPieceSize / 16;
static_assert((kPieceSize >> 3) < (1u << 16), "a block's place in its piece takes 16 bits");
}  // namespace

NSAttributedString::Arena::Piece* NSAttributedString::Block::piece() const {
    if (!(place & kInPiece)) return nullptr;
    const std::size_t offset = static_cast<std::size_t>((place & ~kInPiece) >> kRunBits) << 3;
    return reinterpret_cast<Arena::Piece*>(const_cast<char*>(reinterpret_cast<const char*>(this)) -
                                           offset);
}

NSAttributedString::Arena::Arena() = default;

NSAttributedString::Arena::~Arena() { letGo(_piece); }

void NSAttributedString::Arena::letGo(Piece* piece) {
    if (piece && piece->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        piece->~Piece();
        ::operator delete(piece);
    }
}

void* NSAttributedString::Arena::allocate(std::size_t bytes, std::size_t& offset) {
    bytes = (bytes + 7) & ~std::size_t{7};
    if (_piece == nullptr || _used + bytes > kPieceSize) {
        letGo(_piece);
        _piece = ::new (::operator new(kPieceSize)) Piece{{1}};
        _used = kPieceHeader;
    }
    _piece->holders.fetch_add(1, std::memory_order_relaxed);
    offset = _used;
    _used += bytes;
    return reinterpret_cast<char*>(_piece) + offset;
}

namespace {

// Which attributes a set holds, in the low bits of a packed reference.
constexpr std::uint32_t kFont = 1, kForeground = 2, kBackground = 4, kParagraph = 8;
constexpr std::uint32_t kMaskBits = 4;

static_assert(std::is_trivially_copyable_v<NSFont> && std::is_trivially_destructible_v<NSFont>);
static_assert(std::is_trivially_copyable_v<NSColor> && std::is_trivially_destructible_v<NSColor>);
static_assert(std::is_trivially_copyable_v<NSParagraphStyle> &&
              std::is_trivially_destructible_v<NSParagraphStyle>);
static_assert(alignof(NSFont) <= 8 && alignof(NSColor) <= 8 && alignof(NSParagraphStyle) <= 8);
static_assert(alignof(std::max_align_t) >= 8);

constexpr std::size_t alignUp(std::size_t n) { return (n + 7) & ~std::size_t{7}; }

std::uint32_t maskOf(const NSTextAttributes& a) {
    return (a.font ? kFont : 0) | (a.foregroundColor ? kForeground : 0) |
           (a.backgroundColor ? kBackground : 0) | (a.paragraphStyle ? kParagraph : 0);
}

std::size_t bytesOf(std::uint32_t mask) {
    return ((mask & kFont) ? alignUp(sizeof(NSFont)) : 0) +
           ((mask & kForeground) ? alignUp(sizeof(NSColor)) : 0) +
           ((mask & kBackground) ? alignUp(sizeof(NSColor)) : 0) +
           ((mask & kParagraph) ? alignUp(sizeof(NSParagraphStyle)) : 0);
}

// Runs that share attributes are neighbours, so only the few parts before one are compared.
constexpr std::size_t kLookBack = 8;

// An earlier part with text whose attributes equal part `i`'s, among the kLookBack before it;
// `i` itself when there is none.
std::size_t sameAttributesAs(const NSAttributedString::Part* parts, std::size_t i) {
    for (std::size_t j = i; j > 0 && i - j < kLookBack;) {
        --j;
        if (!parts[j].text.empty() && parts[j].attributes == parts[i].attributes) return j;
    }
    return i;
}

template <class T>
const T& valueAt(const void* block, std::size_t offset) {
    return *std::launder(reinterpret_cast<const T*>(static_cast<const char*>(block) + offset));
}

template <class T>
std::size_t placeValue(void* block, std::size_t offset, const std::optional<T>& value) {
    if (!value) return offset;
    ::new (static_cast<char*>(block) + offset) T(*value);
    return offset + alignUp(sizeof(T));
}

// Writes the present attributes at the offset; answers the offset after them.
std::size_t placeAttributes(void* block, std::size_t offset, const NSTextAttributes& a) {
    offset = placeValue(block, offset, a.font);
    offset = placeValue(block, offset, a.foregroundColor);
    offset = placeValue(block, offset, a.backgroundColor);
    return placeValue(block, offset, a.paragraphStyle);
}

// Reads the attributes of a packed reference.
NSTextAttributes unpack(const void* block, std::uint32_t packed) {
    NSTextAttributes a;
    if (packed == 0) return a;
    std::size_t offset = packed >> kMaskBits;
    if (packed & kFont) {
        a.font = valueAt<NSFont>(block, offset);
        offset += alignUp(sizeof(NSFont));
    }
    if (packed & kForeground) {
        a.foregroundColor = valueAt<NSColor>(block, offset);
        offset += alignUp(sizeof(NSColor));
    }
    if (packed & kBackground) {
        a.backgroundColor = valueAt<NSColor>(block, offset);
        offset += alignUp(sizeof(NSColor));
    }
    if (packed & kParagraph) a.paragraphStyle = valueAt<NSParagraphStyle>(block, offset);
    return a;
}

}  // namespace

// --- Runs.

NSTextAttributes NSAttributedString::Run::attributes() const { return unpack(_block, _packed); }

NSFont NSAttributedString::Run::fontOr(const NSFont& fallback) const {
    if ((_packed & kFont) == 0) return fallback;
    return valueAt<NSFont>(_block, _packed >> kMaskBits);
}

bool NSAttributedString::Run::operator==(const Run& other) const {
    if (text != other.text) return false;
    if (_block == other._block && _packed == other._packed) return true;
    return attributes() == other.attributes();
}

std::size_t NSAttributedString::Runs::size() const { return _block ? _block->runCount() : 0; }

NSAttributedString::Run NSAttributedString::Runs::operator[](std::size_t index) const {
    const RunEntry* runs = _block->runs();
    const char* text = _block->text();
    const std::uint32_t begin = index == 0 ? 0 : runs[index - 1].textEnd;
    return Run(std::string_view(text + begin, runs[index].textEnd - begin), _block,
               runs[index].packed);
}

// --- The block.

const NSAttributedString::Block* NSAttributedString::build(const Part* parts, std::size_t count,
                                                           Arena* arena) {
    std::size_t runCount = 0, textSize = 0, attributeBytes = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (parts[i].text.empty()) continue;
        ++runCount;
        textSize += parts[i].text.size();
        const std::uint32_t mask = maskOf(parts[i].attributes);
        if (mask != 0 && sameAttributesAs(parts, i) == i) attributeBytes += bytesOf(mask);
    }
    if (runCount == 0) return nullptr;

    const std::size_t textOffset = sizeof(Block) + runCount * sizeof(RunEntry);
    const std::size_t attributesOffset = alignUp(textOffset + textSize);
    const std::size_t total = attributesOffset + attributeBytes;
    // Text ends and attribute offsets are held in 32 bits, the offsets with the mask beside.
    constexpr std::size_t kLimit = std::numeric_limits<std::uint32_t>::max() >> kMaskBits;
    if (total > kLimit) throw std::length_error("NSAttributedString: text too long");

    void* memory = nullptr;
    std::uint32_t where = static_cast<std::uint32_t>(runCount);
    if (arena != nullptr && total <= kLargestInPiece && runCount <= Block::kMostRunsInPiece) {
        std::size_t offset = 0;
        memory = arena->allocate(total, offset);
        where |= Block::kInPiece | static_cast<std::uint32_t>((offset >> 3) << Block::kRunBits);
    } else {
        memory = ::operator new(total);
    }
    auto* block = ::new (memory) Block{{1}, where};
    auto* runs = reinterpret_cast<RunEntry*>(static_cast<char*>(memory) + sizeof(Block));
    char* text = static_cast<char*>(memory) + textOffset;
    std::memset(text + textSize, 0, attributesOffset - textOffset - textSize);
    std::size_t run = 0, textEnd = 0, offset = attributesOffset;
    // The packed attributes of the last kLookBack parts, for the parts that share them.
    std::uint32_t recent[kLookBack] = {};
    for (std::size_t i = 0; i < count; ++i) {
        const Part& part = parts[i];
        if (part.text.empty()) continue;
        std::memcpy(text + textEnd, part.text.data(), part.text.size());
        textEnd += part.text.size();
        std::uint32_t packed = 0;
        if (const std::uint32_t mask = maskOf(part.attributes); mask != 0) {
            const std::size_t same = sameAttributesAs(parts, i);
            if (same != i) {
                packed = recent[same % kLookBack];
            } else {
                packed = static_cast<std::uint32_t>(offset << kMaskBits) | mask;
                offset = placeAttributes(memory, offset, part.attributes);
            }
        }
        recent[i % kLookBack] = packed;
        runs[run++] = RunEntry{static_cast<std::uint32_t>(textEnd), packed};
    }
    return block;
}

void NSAttributedString::retain(const Block* block) {
    if (block) block->references.fetch_add(1, std::memory_order_relaxed);
}

void NSAttributedString::release(const Block* block) {
    if (block && block->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        Arena::Piece* piece = block->piece();
        block->~Block();
        if (piece != nullptr) {
            Arena::letGo(piece);
        } else {
            ::operator delete(const_cast<Block*>(block));
        }
    }
}

// --- The string.

NSAttributedString::NSAttributedString(std::string_view text, const NSTextAttributes& attributes) {
    const Part part{text, attributes};
    _block = build(&part, 1, nullptr);
}

NSAttributedString::NSAttributedString(std::initializer_list<Part> parts)
    : _block(build(parts.begin(), parts.size(), nullptr)) {}

NSAttributedString::NSAttributedString(std::initializer_list<Part> parts, Arena& arena)
    : _block(build(parts.begin(), parts.size(), &arena)) {}

NSAttributedString::NSAttributedString(const NSAttributedString& other) : _block(other._block) {
    retain(_block);
}

// Assigning a string to itself keeps its block: the other's block is held before this one's is
// let go.
// NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
NSAttributedString& NSAttributedString::operator=(const NSAttributedString& other) {
    retain(other._block);
    release(_block);
    _block = other._block;
    return *this;
}

NSAttributedString& NSAttributedString::operator=(NSAttributedString&& other) noexcept {
    if (this != &other) {
        release(_block);
        _block = other._block;
        other._block = nullptr;
    }
    return *this;
}

NSAttributedString::~NSAttributedString() { release(_block); }

std::string_view NSAttributedString::text() const {
    if (!_block) return {};
    return std::string_view(_block->text(), _block->textSize());
}

std::size_t NSAttributedString::length() const { return utf8CharacterCount(text()); }

bool NSAttributedString::operator==(const NSAttributedString& other) const {
    if (_block == other._block) return true;
    const Runs mine = runs(), theirs = other.runs();
    if (mine.size() != theirs.size()) return false;
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (!(mine[i] == theirs[i])) return false;
    return true;
}

void NSAttributedString::appendParts(const Part* parts, std::size_t count) {
    // The block never changes: the runs so far and the new ones make a new block.
    std::vector<Part> all;
    all.reserve(runs().size() + count);
    for (const Run run : runs()) all.push_back(Part{run.text, run.attributes()});
    all.insert(all.end(), parts, parts + count);
    const Block* block = build(all.data(), all.size(), nullptr);
    release(_block);
    _block = block;
}

void NSAttributedString::append(std::string_view text, const NSTextAttributes& attributes) {
    if (text.empty()) return;
    const Part part{text, attributes};
    appendParts(&part, 1);
}

void NSAttributedString::appendAttributedString(const NSAttributedString& other) {
    if (other.runs().empty()) return;
    if (runs().empty()) {
        *this = other;  // shared until either changes
        return;
    }
    // `other` may be this string, which the parts below replace; the copy shares its block.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const NSAttributedString theirs = other;
    std::vector<Part> parts;
    parts.reserve(theirs.runs().size());
    for (const Run run : theirs.runs()) parts.push_back(Part{run.text, run.attributes()});
    appendParts(parts.data(), parts.size());
}

NSSize NSAttributedString::size() const {
    NSSize s;
    const NSFont systemFont = NSFont::systemFontOfSize(0);
    for (const Run run : runs()) {
        const NSSize runSize = NSStringDrawing::sizeWithFont(run.text, run.fontOr(systemFont));
        s.width += runSize.width;
        s.height = std::max(s.height, runSize.height);
    }
    return s;
}

void NSAttributedString::drawInRect(const NSRect& rect) const {
    if (runs().empty()) return;
    if (NSGraphicsContext* ctx = NSGraphicsContext::currentContext()) ctx->drawText(*this, rect);
}

void drawInRect(const std::string& text, const NSRect& rect, const NSTextAttributes& attributes) {
    NSAttributedString(text, attributes).drawInRect(rect);
}

}  // namespace kit
