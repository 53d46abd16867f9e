/*
 * Writes a JSON tree as text with an explicit stack of open containers in place of recursion. Each
 * turn of the loop either writes the next element of the innermost container or closes it, and the
 * stack's size doubles as the indentation depth. Scalars go straight to the output. The stack
 * holds pointers and iterators into the document, so it must stay unchanged during the call.
 */
#include "data/util/JsonText.h"

#include "data/util/NumberText.h"

#include <cmath>
#include <vector>

namespace vorimo {
namespace {

void appendString(std::string& out, const std::string& text) {
    bool plain = true;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up need no escape, but they may be broken UTF-8, so they take the
        // library's path as well.
        if (u < 0x20 || u >= 0x80 || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    }
    if (plain) {
        out.push_back('"');
        out += text;
        out.push_back('"');
        return;
    }
    // Escapes and the mending of broken UTF-8 are the library's.
    out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void appendScalar(std::string& out, const Json& v) {
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d))
            NumberText::append(out, d);
        else
            out += "null";
    } else if (v.is_string()) {
        appendString(out, v.get_ref<const std::string&>());
    } else {
        out += v.dump(); // null, booleans, whole numbers, binary
    }
}

void newLine(std::string& out, int indent, std::size_t depth) {
    if (indent < 0)
        return;
    // An indent of 0 still breaks lines, only without blanks; a negative one returns above.
    out.push_back('\n');
    out.append(std::size_t(indent) * depth, ' ');
}

} // namespace

std::string JsonText::write(const Json& value, int indent) {
    struct Frame {
        const Json* container;
        Json::const_iterator next;
    };
    std::string out;
    std::vector<Frame> stack;

    // Writes a value; a non-empty container is opened and its elements follow from the stack.
    const auto open = [&](const Json& v) {
        if (v.is_object() || v.is_array()) {
            if (v.empty()) {
                out += v.is_object() ? "{}" : "[]";
                return;
            }
            out.push_back(v.is_object() ? '{' : '[');
            stack.push_back(Frame{&v, v.cbegin()});
            return;
        }
        appendScalar(out, v);
    };

    // A scalar or an empty container leaves the stack empty, so the loop is skipped and the text
    // is already complete.
    open(value);
    while (!stack.empty()) {
        Frame& top = stack.back();
        const bool object = top.container->is_object();
        if (top.next == top.container->cend()) {
            // Popping comes before the line break so that the closing bracket lines up with its
            // opener: with indent 2, a list inside the root object has its elements at 4 blanks
            // and its "]" at 2. It also ends the life of `top`, which is why `object` was read
            // earlier.
            stack.pop_back();
            newLine(out, indent, stack.size());
            out.push_back(object ? '}' : ']');
            continue;
        }
        if (top.next != top.container->cbegin())
            out.push_back(',');
        newLine(out, indent, stack.size());
        // The frame moves on before the element is opened, so that after a nested container
        // closes, the loop resumes at the next sibling. The comma test above has to see the
        // position before this step.
        const auto element = top.next++;
        if (object) {
            appendString(out, element.key());
            out += indent < 0 ? ":" : ": ";
        }
        open(*element); // may grow the stack: `top` is not used after this
    }
    return out;
}

} // namespace vorimo
