#include "engine/ui/SpriteCatalog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/base/FloatFromChars.h"
#include "engine/content/SpriteNames.h"

namespace engine {
namespace {

// Sprites are small drawings; a larger file is a mistake, not art.
constexpr std::uintmax_t kMaxSvgBytes = 1 << 20;

// A cursor that moves forward through the text. ToRoot must run first: it leaves pos_ just behind
// the tag name, where Attributes starts. The text and the file name are not copied, so both must
// outlive the reader.
class RootReader {
public:
    RootReader(std::string_view text, const std::string& file) : s_(text), file_(file) {}

    [[noreturn]] void Fail(size_t at, const std::string& message) const {
        size_t line = 1 + static_cast<size_t>(std::count(s_.begin(), s_.begin() + static_cast<long>(std::min(at, s_.size())), '\n'));
        throw ContentError({{file_, "", "line " + std::to_string(line) + ": " + message}});
    }

    // Skips the prolog (declaration, comments, doctype) up to the root element.
    void ToRoot() {
        for (;;) {
            SkipSpace();
            // The comment test must precede the plain <! test, because a comment may hold a '>'
            // that would end it too early.
            if (Starts("<?")) SkipPast("?>", "an unterminated <?...?>");
            else if (Starts("<!--")) SkipPast("-->", "an unterminated comment");
            else if (Starts("<!")) SkipPast(">", "an unterminated <!...>");
            else break;
        }
        // The name must end here, so <svgfoo> is refused. A text that stops right after <svg
        // passes and then fails in Attributes as not closed.
        if (!Starts("<svg") || (pos_ + 4 < s_.size() && !IsSpace(s_[pos_ + 4]) && s_[pos_ + 4] != '>' && s_[pos_ + 4] != '/'))
            Fail(pos_, "expected the <svg> root element");
        pos_ += 4;
    }

    // The root element's attributes, with where each value starts.
    struct Attribute {
        std::string name, value;
        // Offset in the text, kept so that a later complaint about the value can name its line.
        size_t at;
    };
    std::vector<Attribute> Attributes() {
        std::vector<Attribute> out;
        for (;;) {
            SkipSpace();
            if (pos_ >= s_.size()) Fail(pos_, "the <svg> element is not closed");
            // The closing mark stays unread, since nothing after it is needed.
            if (s_[pos_] == '>' || Starts("/>")) return out;
            size_t start = pos_;
            while (pos_ < s_.size() && !IsSpace(s_[pos_]) && s_[pos_] != '=' && s_[pos_] != '>') ++pos_;
            std::string name(s_.substr(start, pos_ - start));
            SkipSpace();
            if (pos_ >= s_.size() || s_[pos_] != '=') Fail(start, "attribute " + name + " has no value");
            ++pos_;
            SkipSpace();
            if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\'')) Fail(pos_, "attribute " + name + "'s value is not quoted");
            char quote = s_[pos_++];
            // Only the kind of quote that opened the value closes it, so it may hold the other
            // kind or a '>'. Character references stay as written.
            size_t end = s_.find(quote, pos_);
            if (end == std::string_view::npos) Fail(start, "attribute " + name + "'s value is not closed");
            out.push_back({name, std::string(s_.substr(pos_, end - pos_)), pos_});
            pos_ = end + 1;
        }
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    void SkipSpace() {
        while (pos_ < s_.size() && IsSpace(s_[pos_])) ++pos_;
    }
    // pos_ stays within the text, as substr requires; a remainder shorter than p simply compares
    // unequal.
    bool Starts(std::string_view p) const { return s_.substr(pos_, p.size()) == p; }
    void SkipPast(std::string_view end, const char* what) {
        size_t at = s_.find(end, pos_);
        if (at == std::string_view::npos) Fail(pos_, std::string("expected the <svg> root element, found ") + what);
        pos_ = at + end.size();
    }

    std::string_view s_;
    const std::string& file_;
    size_t pos_ = 0;
};

// Numbers separated by spaces or commas.
std::vector<float> Numbers(const std::string& text, bool allowPx, bool& ok) {
    std::vector<float> out;
    ok = true;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        while (p < end && (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n')) ++p;
        if (p == end) break;
        float v = 0.0f;
        auto r = engine::FloatFromChars(p, end, v);
        if (r.ec != std::errc() || !std::isfinite(v)) {
            ok = false;
            return out;
        }
        p = r.ptr;
        if (allowPx && end - p >= 2 && p[0] == 'p' && p[1] == 'x') p += 2;
        if (p < end && *p != ' ' && *p != ',' && *p != '\t' && *p != '\n') {
            ok = false;
            return out;
        }
        out.push_back(v);
    }
    return out;
}

}  // namespace

SpriteInfo SpriteCatalog::Parse(std::string_view svg, const std::string& shownName) {
    RootReader reader(svg, shownName);
    reader.ToRoot();
    const RootReader::Attribute *width = nullptr, *height = nullptr, *viewBox = nullptr, *slice = nullptr;
    auto attributes = reader.Attributes();
    // The pointers stay valid because attributes is not changed again; when a name is repeated the
    // last one wins.
    for (const auto& a : attributes) {
        if (a.name == "width") width = &a;
        else if (a.name == "height") height = &a;
        else if (a.name == "viewBox") viewBox = &a;
        else if (a.name == "data-slice") slice = &a;
    }
    SpriteInfo info;
    // Takes exactly one number with an optional px; percentages and other units are refused.
    auto one = [&](const RootReader::Attribute& a) {
        bool ok = false;
        auto v = Numbers(a.value, true, ok);
        if (!ok || v.size() != 1 || !(v[0] > 0.0f))
            reader.Fail(a.at, a.name + " must be a positive number of pixels, got \"" + a.value + "\"");
        return v[0];
    };
    // With both sides given, a viewBox is ignored and not even checked.
    if (width && height) {
        info.size = {one(*width), one(*height)};
    } else if (viewBox) {
        bool ok = false;
        auto v = Numbers(viewBox->value, false, ok);
        if (!ok || v.size() != 4 || !(v[2] > 0.0f) || !(v[3] > 0.0f))
            reader.Fail(viewBox->at, "viewBox must be four numbers with a positive width and height, got \"" + viewBox->value + "\"");
        info.size = {v[2], v[3]};
        // A single given side sets the other by the viewBox's ratio: a viewBox of 200 by 100 with
        // a width of 50 gives 50 by 25.
        if (width) info.size = {one(*width), one(*width) * v[3] / v[2]};
        if (height) info.size = {one(*height) * v[2] / v[3], one(*height)};
    } else {
        reader.Fail(0, "the <svg> element needs width and height or a viewBox");
    }
    if (slice) {
        bool ok = false;
        auto v = Numbers(slice->value, false, ok);
        if (!ok || (v.size() != 1 && v.size() != 2 && v.size() != 4) ||
            std::any_of(v.begin(), v.end(), [](float x) { return x < 0.0f; }))
            reader.Fail(slice->at, "data-slice must be 1, 2 or 4 numbers of at least 0 (top right bottom left), got \"" +
                                       slice->value + "\"");
        // Missing values are filled in as in the CSS shorthand: "8 4" gives top and bottom 8,
        // right and left 4, and a single value goes to all four sides.
        float top = v[0], right = v.size() > 1 ? v[1] : v[0], bottom = v.size() > 2 ? v[2] : v[0],
              left = v.size() > 2 ? v[3] : right;
        // Some middle must remain to stretch: in a sprite 20 wide, borders of 10 and 10 are
        // refused while 9 and 10 pass.
        if (left + right >= info.size.x || top + bottom >= info.size.y)
            reader.Fail(slice->at, "data-slice borders leave no middle in a sprite of " + std::to_string(info.size.x) + " x " +
                                       std::to_string(info.size.y));
        // Stored from the left counter-clockwise, not in the attribute's order.
        info.border = {left, bottom, right, top};
    }
    return info;
}

SpriteInfo SpriteCatalog::Read(const std::filesystem::path& file, const std::string& shownName) {
    std::error_code ec;
    auto bytes = std::filesystem::file_size(file, ec);
    if (ec) throw ContentError({{shownName, "", "cannot read the sprite: " + ec.message()}});
    // Checked before the file is opened, so an oversized one is refused without being loaded.
    if (bytes > kMaxSvgBytes)
        throw ContentError({{shownName, "", "the sprite is " + std::to_string(bytes) + " bytes; at most 1 MiB"}});
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // An empty file passes here and fails in Parse, which finds no root element.
    if (!in) throw ContentError({{shownName, "", "cannot read the sprite"}});
    SpriteInfo info = Parse(ss.str(), shownName);
    info.file = file;
    return info;
}

std::vector<ContentProblem> SpriteCatalog::Load(const std::filesystem::path& contentRoot) {
    // A reload drops the old entries, so pointers obtained from Find before it must not be used
    // afterwards.
    sprites_.clear();
    std::vector<ContentProblem> problems;
    std::filesystem::path folder = contentRoot / SpriteNames::kFolder;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return problems;  // content without pictures
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".svg") files.push_back(it->path());
    // Directory order is unspecified; sorting makes problems come out in the same order each time.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::string stem = path.stem().string();
        std::string shown = std::string(SpriteNames::kFolder) + "/" + path.filename().string();
        if (!SpriteNames::Valid(stem)) {
            problems.push_back({shown, "", "a sprite's file name is its name: letters, digits, '_' and '-' only"});
            continue;
        }
        try {
            SpriteInfo info = Read(path, shown);
            info.name = stem;
            sprites_.emplace(stem, std::move(info));
        } catch (const ContentError& e) {
            problems.insert(problems.end(), e.problems().begin(), e.problems().end());
        }
    }
    return problems;
}

const SpriteInfo* SpriteCatalog::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

glm::vec4 FitPreservingAspect(glm::vec4 box, glm::vec2 spriteSize) {
    // Written as not greater than zero so that NaN is caught along with zero and negative sizes;
    // the box then comes back unchanged.
    if (!(spriteSize.x > 0.0f) || !(spriteSize.y > 0.0f) || !(box.z > 0.0f) || !(box.w > 0.0f)) return box;
    // The smaller ratio lets both sides fit: a 100 by 50 sprite in a 200 by 200 box at (0, 0)
    // doubles to 200 by 100 and starts at y 50.
    float scale = std::min(box.z / spriteSize.x, box.w / spriteSize.y);
    glm::vec2 size = spriteSize * scale;
    return {box.x + (box.z - size.x) * 0.5f, box.y + (box.w - size.y) * 0.5f, size.x, size.y};
}

}  // namespace engine
