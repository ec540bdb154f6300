// The macro language's parser and interpreter over untrusted program
// files: every function of a program that parses is called with a number and
// a text for each of its parameters.
#include <qrn.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char path[] = "/tmp/qrn_program_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    bool written = write(fd, data, size) == ssize_t(size);
    close(fd);
    // Only functions with these names are tried, and one whose lookup gives null is skipped.
    static const char* kNames[] = {"f", "cvtGetProps", "cvtLoadImage", "cvtSaveImage", "main"};
    for (const char* name : kNames) {
        // After a short write the file holds a cut program, so nothing is called, but the file is
        // still unlinked.
        if (!written)
            break;
        HQRNPROC proc = QRN_GetProcAddress(path, name);
        if (proc == nullptr)
            continue;
        char text[64] = "sample.iif";
        QRN_VALUE arguments[QRN_MAX_PARAMETERS];
        // Every slot starts as the number 7, so none is left unset whatever the prototype says.
        for (QRN_VALUE& a : arguments)
            a = QRN_VALUE{QRN_TYPE_INT, 7, nullptr, 0};
        // The callback copies the prototype into context, which is the local below. If it does not
        // run, the count stays 0 and the call passes no arguments.
        QRN_REQUEST query{QRN_QUERY_PROTOTYPE, path, name, nullptr,
                          [](const QRN_PROTOTYPE* p, void* out) { *static_cast<QRN_PROTOTYPE*>(out) = *p; }, nullptr, 0,
                          nullptr};
        QRN_PROTOTYPE prototype{};
        query.context = &prototype;
        QRN_CallMacroLanguage(&query);
        // The second bound keeps the index inside arguments should the reported count be larger.
        for (int i = 0; i < prototype.count && i < QRN_MAX_PARAMETERS; ++i)
            if (prototype.types[i] == QRN_TYPE_TEXT)
                arguments[i] = QRN_VALUE{QRN_TYPE_TEXT, 0, text, sizeof text};
        QRN_REQUEST call{QRN_CALL, nullptr, nullptr, proc, nullptr, nullptr, prototype.count, arguments};
        QRN_CallMacroLanguage(&call);
        QRN_FreeProcAddress(proc);
    }
    unlink(path);
    return 0;
}
