// Registration of the common control classes.
#include "user/user_internal.h"

namespace orv_user {

void registerCommonControlClasses() {}

}  // namespace orv_user
