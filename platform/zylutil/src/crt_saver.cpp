/*
 * Defines one unsigned value per thread, starting at 0, under the initial-exec TLS model.
 */
#include "zylutil/crt_saver.h"

namespace zylutil_detail {
__thread unsigned restoringGuards __attribute__((tls_model("initial-exec"))) = 0;
}  // namespace zylutil_detail
