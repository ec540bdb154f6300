#include "insert_vault.h"

#include "checkout_db.h"
#include "vault.h"

int arcRegisterInsertedRecord(CArcDoc* doc, int recordId) {
    if (!arcIsFdaSecurity() || !doc || recordId <= 0) return 0;
    ArcFileRef ref;
    ref.recordId = recordId;
    ref.kind = kArcFileData;
    std::string dataPath, imagePath;
    if (arcGetVaultPath(ref, &dataPath) != 0) return -1;
    {
        // Closed before the vault takes the file.
        CArcCheckOutDb data(doc);
        if (!data.Create(dataPath) || !data.AddRecord(recordId)) return -1;
    }
    if (const int result = arcVaultRegisterFile(dataPath)) return result;
    // Every image file stored under vault security is registered as well.
    ref.kind = kArcFileImage;
    if (arcGetVaultPath(ref, &imagePath) != 0) return -1;
    return arcVaultRegisterFile(imagePath);
}
