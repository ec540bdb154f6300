#pragma once
// An EMSA spectrum file for the tests that file spectra: 64 channels of a
// Gaussian peak whose counts numpy computes, titled "Copper L".
#include <gtest/gtest.h>

#include <filesystem>

#include "orvtest/orvtest.h"

namespace hosttest {

inline void writeCopperSpectrum(const std::filesystem::path& file) {
    const auto written = orvtest::runTool(
        orvtest::kPython,
        {"-c",
         "import sys, numpy as np\n"
         "counts = np.round(100 * np.exp(-((np.arange(64) - 20) / 6.0) ** 2)).astype(int)\n"
         "head = ['#FORMAT      : EMSA/MAS Spectral Data File', '#VERSION     : 1.0', '#TITLE      : Copper L',\n"
         "        '#NPOINTS    : 64', '#NCOLUMNS   : 1', '#XUNITS     : eV', '#YUNITS     : counts',\n"
         "        '#DATATYPE   : Y', '#XPERCHAN   : 10.0', '#OFFSET     : 0.0',\n"
         "        '#SPECTRUM   : Spectral Data Starts Here']\n"
         "lines = head + ['%d,' % c for c in counts] + ['#ENDOFDATA   : End Of Data and File']\n"
         "open(sys.argv[1], 'w', newline='').write('\\r\\n'.join(lines) + '\\r\\n')\n",
         file.string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
}

}  // namespace hosttest
