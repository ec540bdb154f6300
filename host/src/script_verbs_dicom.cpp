// The script verb dicom HOST PORT OWN-AE SERVER-AE: opens the DICOM
// query/retrieve dialog on that server as the File menu's command does (the
// receiver's port from the profile's "Dicom" section).
#include "dicom_import.h"
#include "script_runner.h"
#include "script_verbs.h"

namespace host {
namespace {

bool runDicom(ScriptRunner& runner, const ScriptCommand& command) {
    DicomServerSettings server = dicomSettings();
    server.address = command.args[0];
    server.port = command.args[1];
    server.ownAeTitle = command.args[2];
    server.serverAeTitle = command.args[3];
    const std::string problem = openDicomDialog(server);
    if (!problem.empty()) return runner.Fail(problem);
    if (!runner.Settle()) return runner.Fail("the application quit");
    runner.Out() << command.text << ": the DICOM dialog is open on " << server.address << ":" << server.port << "\n";
    return true;
}

}  // namespace

const bool kDicomVerbsRegistered = addScriptVerbs({{"dicom", 4, 4, false, nullptr, &runDicom}});

}  // namespace host
