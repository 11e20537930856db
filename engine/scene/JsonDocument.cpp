#include "engine/scene/JsonDocument.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include "engine/core/InputLimits.h"

namespace rl::scene {
namespace {

using json = nlohmann::json;

void appendEscaped(std::string& out, std::string_view key) {
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
}

// A char iterator that reports how far the parser has read, so each SAX event can be
// placed at the byte it was read from.
class CountingIterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* at, const char** furthest) : at_(at), furthest_(furthest) {}
    reference operator*() const { return *at_; }
    CountingIterator& operator++() {
        *furthest_ = ++at_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const CountingIterator& a, const CountingIterator& b) {
        return a.at_ == b.at_;
    }

  private:
    const char* at_;
    const char** furthest_;
};

// Builds the DOM like nlohmann's own DOM parser and, given `lines`, records the line of
// each member and element. Its stack is its own, so deep nesting costs no call stack; it
// stops at kMaxJsonDepth, as the code that walks the result recurses.
class LineRecordingBuilder {
  public:
    using Lines = JsonDocument::Lines;
    LineRecordingBuilder(std::string_view text, JsonDocument& doc, SceneError& error, Lines* lines)
        : text_(text), doc_(doc), error_(error), lines_(lines), furthest_(text.data()) {
        lineStarts_.push_back(0);
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') lineStarts_.push_back(i + 1);
    }
    const char** furthest() { return &furthest_; }

    bool null() { return add(json(nullptr)); }
    bool boolean(bool v) { return add(json(v)); }
    bool number_integer(json::number_integer_t v) { return add(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return add(json(v)); }
    bool number_float(json::number_float_t v, const std::string&) { return add(json(v)); }
    bool string(std::string& v) { return add(json(std::move(v))); }
    bool binary(json::binary_t& v) { return add(json(std::move(v))); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string& name) {
        Frame& frame = stack_.back();
        int line = currentLine();
        if (frame.node->contains(name)) {
            error_ = {doc_.file, line, name, "the key appears twice in one object"};
            return false;
        }
        lastKey_ = name;
        key_ = std::move(name);
        if (lines_) {
            std::string segment;
            appendEscaped(segment, key_);
            keyNode_ = lines_->add(frame.lineNode, segment, line);
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const json::exception& ex) {
        // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 3,
        // column 5: syntax error while parsing ..."; keep what follows the position.
        std::string message = ex.what();
        std::size_t column = message.find("column ");
        std::size_t colon =
            column == std::string::npos ? message.find("]: ") : message.find(": ", column);
        if (colon != std::string::npos) message = message.substr(colon + 2);
        error_ = {doc_.file, currentLine(), lastKey_, message};
        return false;
    }

  private:
    struct Frame {
        json* node;
        int lineNode;  // in lines_, when recording
    };

    // The line of the last token read: the last byte consumed that is not white space
    // (a number is only known to end once the byte after it has been read).
    int currentLine() const {
        std::size_t pos = static_cast<std::size_t>(furthest_ - text_.data());
        while (pos > 0 && (text_[pos - 1] == ' ' || text_[pos - 1] == '\n' ||
                           text_[pos - 1] == '\r' || text_[pos - 1] == '\t'))
            --pos;
        if (pos > 0) --pos;
        auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), pos);
        return static_cast<int>(it - lineStarts_.begin());
    }

    // Places a new value; returns it and (when recording lines) its node in lines_.
    json* place(json&& value, int& lineNode) {
        lineNode = 0;
        if (stack_.empty()) {
            doc_.root = std::move(value);
            if (lines_) lines_->lineOfNode.assign(1, currentLine());
            return &doc_.root;
        }
        Frame& frame = stack_.back();
        if (frame.node->is_array()) {
            if (lines_)
                lineNode =
                    lines_->add(frame.lineNode, std::to_string(frame.node->size()), currentLine());
            frame.node->push_back(std::move(value));
            return &frame.node->back();
        }
        lineNode = keyNode_;
        json& slot = (*frame.node)[key_];
        slot = std::move(value);
        return &slot;
    }

    bool add(json&& value) {
        int lineNode = 0;
        place(std::move(value), lineNode);
        return true;
    }
    bool open(json&& container) {
        if (stack_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            error_ = {doc_.file, currentLine(), lastKey_, tooDeepMessage()};
            return false;
        }
        int lineNode = 0;
        json* node = place(std::move(container), lineNode);
        stack_.push_back({node, lineNode});
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    std::string_view text_;
    JsonDocument& doc_;
    SceneError& error_;
    Lines* lines_;
    const char* furthest_;
    std::vector<std::size_t> lineStarts_;
    std::vector<Frame> stack_;
    std::string key_;
    int keyNode_ = 0;  // in lines_: the member whose key was read last
    std::string lastKey_;
};

}  // namespace

std::string childPointer(const std::string& pointer, std::string_view key) {
    std::string result = pointer;
    result += '/';
    appendEscaped(result, key);
    return result;
}

std::string childPointer(const std::string& pointer, std::size_t index) {
    return pointer + "/" + std::to_string(index);
}

namespace {
bool parseInto(std::string_view text, JsonDocument& out, SceneError& error,
               JsonDocument::Lines* lines) {
    LineRecordingBuilder builder(text, out, error, lines);
    CountingIterator first(text.data(), builder.furthest());
    CountingIterator last(text.data() + text.size(), builder.furthest());
    bool ok = json::sax_parse(first, last, &builder, json::input_format_t::json, true,
                              /*ignore_comments=*/true);
    if (!ok && error.message.empty()) error = {out.file, 0, "", "the text is not valid JSON"};
    return ok;
}
}  // namespace

int JsonDocument::Lines::add(int parent, std::string_view segment, int line) {
    std::string key = std::to_string(parent);
    key += '/';
    key += segment;
    auto [it, added] = nodes.try_emplace(std::move(key), static_cast<int>(lineOfNode.size()));
    if (added) lineOfNode.push_back(line);
    return it->second;
}

int JsonDocument::Lines::find(int parent, std::string_view segment) const {
    std::string key = std::to_string(parent);
    key += '/';
    key += segment;
    auto it = nodes.find(key);
    return it == nodes.end() ? -1 : it->second;
}

int JsonDocument::lineOf(std::string_view pointer) const {
    if (!lines_) {
        lines_.emplace();
        JsonDocument again;
        SceneError ignored;
        parseInto(text, again, ignored, &*lines_);
    }
    if (lines_->lineOfNode.empty()) return 0;
    int node = 0;
    // "/a/0/b": each segment after a '/' names a child of the node before it.
    while (!pointer.empty()) {
        pointer.remove_prefix(1);
        const std::size_t slash = pointer.find('/');
        const int child = lines_->find(node, pointer.substr(0, slash));
        if (child < 0) break;
        node = child;
        pointer = slash == std::string_view::npos ? std::string_view() : pointer.substr(slash);
    }
    return lines_->lineOfNode[static_cast<std::size_t>(node)];
}

bool parseJson(std::string_view text, std::string file, JsonDocument& out, SceneError& error) {
    error = SceneError{};
    out.file = std::move(file);
    out.root = nullptr;
    out.text = std::string(text);
    out.lines_.reset();
    return parseInto(out.text, out, error, nullptr);
}

}  // namespace rl::scene
