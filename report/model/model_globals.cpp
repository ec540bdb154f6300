// "globals.bin": what belongs to the whole report (page settings, the
// static group of the page's template, the options, the name counters,
// the code page and the document's time stamps). Older schemas carry less.
#include "archive_file.h"
#include "rep_util.h"
#include "report_doc.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_property_ids.h"
#include "time_property.h"

#include <afx/file.h>

#include <filesystem>

namespace {

constexpr DWORD kGlobalsSchema = 4;
constexpr DWORD kOldestSchema = 0xFFFFFFFF;  // written by the first versions, like 0
constexpr LONG kDamagedGlobals = 5120085;
constexpr LONG kNoFilesFolder = 5120086;
constexpr LONG kGlobalsNotMade = 5120087;
constexpr UINT kArchiveBuffer = 4096;
// Created, saved, printed: their order in the stream.
constexpr repPropertyId kTimeOrder[] = {REP_PROP_TIME_CREATED, REP_PROP_TIME_SAVED, REP_PROP_TIME_PRINTED};

[[noreturn]] void damaged() { repThrowError(1001, kDamagedGlobals, "The global data of the report are damaged."); }

}  // namespace

// Empty while the report has no companion folder.
std::string CZylReportModel::globalsPath() const {
    std::string folder;
    m_database.GetFilesFolder(folder);
    return folder.empty() ? std::string() : CRepUtil::JoinPath(folder, "globals.bin");
}

int CZylReportModel::SaveGlobals() {
    const std::string path = globalsPath();
    if (path.empty()) repThrowError(1001, kNoFilesFolder);
    // Written beside the old file, which the new one replaces only when
    // complete: a failed save leaves the report's globals as they were.
    CRepArchiveFile file;
    CArchive* ar = file.OpenStore(path, kGlobalsNotMade);
    try {
        WriteGlobals(*ar);
    } catch (...) {
        file.Close(TRUE);
        throw;
    }
    file.Close(FALSE);
    return 0;
}

int CZylReportModel::LoadGlobals() {
    const std::string path = globalsPath();
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return 0;
    CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
    CArchive ar(&file, CArchive::load, kArchiveBuffer);
    ReadGlobals(ar);
    ar.Close();
    file.Close();
    return 0;
}

void CZylReportModel::WriteGlobals(CArchive& ar) {
    ar << kGlobalsSchema;
    CODPageSettings settings = GetPageSettings();
    settings.Serialize(ar);
    ar << m_kitValue;
    ar.WriteObject(GetBackgroundComponent());
    repGetModule().m_options.Serialize(ar);
    for (int counter : m_counters) ar << DWORD(counter);
    ar << DWORD(m_codePage);
    serializeTimes(ar);
}

void CZylReportModel::ReadGlobals(CArchive& ar) {
    ResetPage(TRUE);
    try {
        DWORD schema = 0;
        ar >> schema;
        CODPageSettings settings;
        settings.Serialize(ar);
        ar >> m_kitValue;
        SetPageSettings(settings);
        readBackground(ar);
        UpdateAllViews(OD_UPDATE_ALL);
        repGetModule().m_options.Serialize(ar);
        const bool oldest = schema == 0 || schema == kOldestSchema;
        int counters[REP_COUNT_SIZE];
        std::fill(std::begin(counters), std::end(counters), 1);
        if (!oldest)
            for (int& counter : counters) {
                DWORD value = 0;
                ar >> value;
                counter = int(value);
            }
        DWORD codePage = 0;
        if (!oldest && schema >= 2) ar >> codePage;
        if (!oldest && schema >= 4) serializeTimes(ar);
        std::copy(std::begin(counters), std::end(counters), std::begin(m_counters));
        m_codePage = codePage;
    } catch (CArchiveException* e) {
        e->Delete();
        damaged();
    } catch (CODException* e) {
        e->Delete();
        damaged();
    }
}

void CZylReportModel::readBackground(CArchive& ar) {
    CObject* object = ar.ReadObject(RUNTIME_CLASS(CODComponent));
    if (!object) return;
    auto* background = static_cast<CODComponent*>(object);
    if (background->IsKindOf(RUNTIME_CLASS(CODModel))) {
        delete background;
        damaged();
    }
    SetBackgroundComponent(background, FALSE);
}

void CZylReportModel::serializeTimes(CArchive& ar) {
    for (repPropertyId id : kTimeOrder) {
        CODTimeProperty loose{int(id)};
        CODTimeProperty* stamp = m_document ? m_document->GetTimeProperty(id) : &loose;
        stamp->Serialize(ar);
    }
}
