#pragma once
// The settings of sending reports, kept in the profile under the section
// and keys that the module's strings 802 to 808 name: whether reports go as
// containers or as RTF documents, and the RTF picture options of sending.
struct RepSendSettings {
    int containers = 1;
    int reducedPictures = 0;
    int resample = 0;
    int resolution = 75;
    int useJpeg = 0;
    int jpegQuality = 75;
};

RepSendSettings repReadSendSettings();
void repWriteSendSettings(const RepSendSettings& settings);
