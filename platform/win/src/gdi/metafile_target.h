#pragma once
// The target of a metafile DC: the recorder it draws on and what closing
// it needs (the kind of metafile, its file, its description).
#include "metafile_recording.h"

#include <string>

namespace gdi {

struct MetaTarget {
    MetaTarget(QSize frame, int dpiX, int dpiY) : recorder(frame, dpiX, dpiY) {}

    bool enhanced = true;
    std::string file;     // written when closed; empty: in memory
    QString description;  // enhanced metafiles: "application\0picture"
    QRect frame;          // enhanced metafiles: the frame given, 0.01 mm
    meta::Recorder recorder;
};

}  // namespace gdi
