// Texts of commands, asked of the modules' string callbacks.
#include <cstring>
#include <vector>

#include "afx/string.h"
#include "host_state.h"
#include "hosa/commands.h"
#include "hosa/routing.h"

using namespace hosa::detail;

namespace {

constexpr size_t kTextSize = 1024;

const hosa::RegisteredCommand* withCallback(UINT id) {
    auto it = state().commands.find(id);
    return it == state().commands.end() || !it->second.callback ? nullptr : &it->second;
}

// Asks the module for a text, handing it a buffer in the parameters at
// `bufferAt` and `bufferAt` + 1 (its size). The text, empty when it gave none.
std::string ask(const hosa::RegisteredCommand& command, tagHOSASTRREQ request, size_t bufferAt) {
    std::vector<char> text(kTextSize, '\0');
    request.nID = command.row.nID;
    request.params[bufferAt] = reinterpret_cast<DWORD_PTR>(text.data());
    request.params[bufferAt + 1] = kTextSize;
    if (!command.callback(&request)) return {};
    text.back() = '\0';
    return text.data();
}

std::string applyOptions(std::string label, DWORD options) {
    if (options & HOSALABEL_NOSHORTCUT) label = label.substr(0, label.find('\t'));
    if (options & HOSALABEL_NOMNEMONIC) {
        std::string plain;
        for (size_t i = 0; i < label.size(); ++i) {
            if (label[i] == '&' && i + 1 < label.size()) ++i;  // "&&" stands for one '&'
            plain += label[i];
        }
        label = plain;
    }
    return label;
}

}  // namespace

namespace hosa {

std::string commandText(UINT id, UINT kind) {
    const RegisteredCommand* command = withCallback(id);
    if (!command) return {};
    tagHOSASTRREQ request{};
    request.nRequest = HOSA_REQ_TEXT;
    request.params[0] = command->row.nStringID;
    request.params[1] = kind;
    return ask(*command, request, 2);
}

}  // namespace hosa

int HOSAGetMenuLabel(UINT id, LPSTR buffer, int size, DWORD options, DWORD) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    std::string label;
    if (auto host = state().labels.find(id); host != state().labels.end()) {
        label = host->second;
    } else {
        const hosa::RegisteredCommand* command = withCallback(id);
        if (!command) return 0;
        tagHOSASTRREQ request{};
        request.nRequest = HOSA_REQ_LABEL;
        request.params[2] = options;
        label = ask(*command, request, 0);  // the module's current label
        if (label.empty()) label = hosa::commandText(id, 0);
    }
    label = applyOptions(label, options);
    // A label cut to the buffer ends on a whole UTF-8 character.
    size_t length = std::min(label.size(), static_cast<size_t>(size - 1));
    if (length < label.size())
        while (length > 0 && (static_cast<unsigned char>(label[length]) & 0xC0) == 0x80) --length;
    std::memcpy(buffer, label.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

BOOL HOSAGetMessageString(UINT id, CString* text, CWnd*) {
    std::string description = hosa::commandText(id, 2);
    description = description.substr(0, description.find('\n'));  // the prompt, without a tool tip
    if (description.empty()) return FALSE;
    if (text) *text = description.c_str();
    return TRUE;
}
