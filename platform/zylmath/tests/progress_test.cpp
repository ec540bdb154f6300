// Progress reports of the projection while reporting is switched on.
#include "zylmath/matrix4.h"
#include "zylmath/progress.h"
#include "zylmath/projection.h"

#include "matrices.h"
#include "row_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

namespace progress_test {

using zylmathtest::RowImage;
using zylmathtest::RowStack;

struct Report {
    uint32_t done, total;
    std::thread::id thread;
};
std::vector<Report> reports;

void record(uint32_t done, uint32_t total)
{
    reports.push_back({done, total, std::this_thread::get_id()});
}

// Takes the handler for one test and gives the previous one back.
struct Recorder {
    MAT_PROGRESS_HANDLER previous = matSetProgressHandler(record);
    Recorder() { reports.clear(); }
    ~Recorder() { matSetProgressHandler(previous); }
};

// Projects a 40 × 30 × 5 stack onto a canvas of 40 × 30 (rows in parallel).
void project()
{
    RowStack stack(40, 30, 5, 1, 9);
    RowImage canvas(40, 30, 1);
    zylmathtest::Matrix m = zylmathtest::identityMatrix();
    matTranslateMatrix4(m.data(), 0.0, 0.0, 10.0);
    const double voxel[3] = {1.0, 1.0, 1.0}, pixel[2] = {1.0, 1.0};
    ASSERT_EQ(1, matGeneralProjection(40, 30, 5, stack.table(), 2, voxel, 0, 0, 40, 30, canvas.table(), pixel,
                                      m.data(), MAT_PROJECT_MAXIMUM, nullptr));
}

TEST(CZylMathEnableProgress, ReportsOnTheCallingThreadWhileItLives)
{
    Recorder recorder;
    project();
    EXPECT_TRUE(reports.empty());  // off until switched on
    {
        CZylMathEnableProgress progress(1);
        project();
    }
    ASSERT_FALSE(reports.empty());
    uint32_t before = 0;
    for (const Report& r : reports) {
        EXPECT_EQ(30u, r.total);
        EXPECT_GE(r.done, before);
        EXPECT_LE(r.done, 30u);
        EXPECT_EQ(std::this_thread::get_id(), r.thread);
        before = r.done;
    }
    EXPECT_EQ(30u, reports.back().done);
    EXPECT_EQ(1, std::count_if(reports.begin(), reports.end(), [](const Report& r) { return r.done == 30; }));

    reports.clear();
    project();
    EXPECT_TRUE(reports.empty());  // off again with the object's end
}

TEST(CZylMathEnableProgress, NestedObjectsAndOtherThreads)
{
    Recorder recorder;
    CZylMathEnableProgress on(1);
    {
        CZylMathEnableProgress off(0);
        project();
        EXPECT_TRUE(reports.empty());
    }
    std::thread other([] { project(); });
    other.join();
    EXPECT_TRUE(reports.empty());  // switched on for this thread only
    project();
    EXPECT_FALSE(reports.empty());

    // Without a handler nothing is called.
    reports.clear();
    matSetProgressHandler(nullptr);
    project();
    EXPECT_TRUE(reports.empty());
}

}  // namespace progress_test
