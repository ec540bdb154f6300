// Resource and control ids of the DICOM library.
#pragma once
