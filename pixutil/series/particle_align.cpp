// orvAlignParticles: one particle laid onto another by its outline, and
// the images that show the result.
#include <kpx/arrays.h>
#include <kpx/buffers.h>
#include <kpx/programmes.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylmath/image_arrays.h>
#include <zylmath/matrix4.h>

#include <initializer_list>

#include "particle_aligner.h"
#include "wait_cursor.h"

namespace particle_align {
namespace {

constexpr int kXor = 14;
constexpr uint32_t kBilinear = 2;

bool wanted(WORD output)
{
    return output != KPX_NO_BUFFER;
}

}  // namespace

POINTD CBmpxParticleAligner::Shift() const
{
    // Where A's centre lands on B's cut-out, in image B, less where it was.
    return {m_best.x - m_b.cutCentreX + m_b.centreX - m_a.centreX,
            m_best.y - m_b.cutCentreY + m_b.centreY - m_a.centreY};
}

bool CBmpxParticleAligner::MakeAlignedImage(WORD aligned) const
{
    WORD widthA = 0, heightA = 0, widthB = 0, heightB = 0;
    const int pixelSize = bmpGetDimension(m_a.image, &widthA, &heightA);
    bmpGetDimension(m_b.image, &widthB, &heightB);
    const int32_t kind = matCvtSizeToArrayType2v(uint32_t(pixelSize));
    if (kind == 0 || widthB == 0 || bmpGetType(aligned) == 0 || bmpSetType(aligned, bmpGetType(m_a.image)) == 0)
        return false;
    imgCopyProps(m_a.image, aligned);
    const buffer_rows::Rows from(m_a.image), to(aligned);
    if (!from || !to)
        return false;
    // A turned about its own centre, then shifted.
    const POINTD shift = Shift();
    double matrix[16];
    matLoadIdentityMatrix4(matrix);
    matTranslateMatrix4(matrix, -m_a.centreX, -m_a.centreY, 0.0);
    matRotateMatrix4(matrix, -m_best.angle, 1, 2);
    matTranslateMatrix4(matrix, m_a.centreX + shift.x, m_a.centreY + shift.y, 0.0);
    return matAffinTransformArray2v(widthA, heightA, from.table(), widthB, heightB, to.table(), kind, matrix,
                                    kBilinear, 0.0, 0) != 0;
}

bool CBmpxParticleAligner::WriteResults(BMPX_PARTICLEALIGN& info)
{
    for (const WORD output :
         {info.outMovedA, info.outCanvasB, info.outCombined, info.outAligned, info.outDistanceMap})
        if (wanted(output) && imgIsBusy(output))
            return false;
    // Every result is made before the first output is written: an output
    // may be one of the particles' own images.
    std::optional<pixutil::ScopedBuffer> aligned;
    if (wanted(info.outAligned)) {
        WORD width = 0, height = 0;
        bmpGetDimension(m_b.image, &width, &height);
        aligned.emplace(width, height, bmpGetDimension(m_a.image, nullptr, nullptr));
        if (aligned->buffer() == KPX_NO_BUFFER || !MakeAlignedImage(aligned->buffer()))
            return false;
    }
    const WORD work = m_work->buffer(), canvasB = m_b.cutOut->buffer();
    if ((wanted(info.outMovedA) && !imgCopy(work, info.outMovedA)) ||
        (wanted(info.outCanvasB) && !imgCopy(canvasB, info.outCanvasB)) ||
        (wanted(info.outCombined) &&
         (!imgCopy(canvasB, info.outCombined) || !aluExecute(work, canvasB, info.outCombined, kXor, 0, 0))) ||
        (wanted(info.outDistanceMap) &&
         !bmpfConvertFromArray2f(info.outDistanceMap, KPX_NO_BUFFER, m_distance.GetMap(), m_b.cutWidth,
                                 m_b.cutHeight, 2, 0)) ||
        (aligned && !imgCopy(aligned->buffer(), info.outAligned)))
        return false;

    info.standardDeviation = m_moments.GetStdDev();
    info.mean = m_moments.GetMean();
    info.minimum = m_moments.GetMin();
    info.maximum = m_moments.GetMax();
    info.angle = m_best.angle;
    const POINTD shift = Shift();
    info.shiftX = shift.x;
    info.shiftY = shift.y;
    return true;
}

}  // namespace particle_align

extern "C" int orvAlignParticles(BMPX_PARTICLEALIGN* info)
{
    if (info == nullptr)
        return 0;
    const pixutil::WaitCursor hourglass;
    // An empty output buffer's number is taken first, so that it is not
    // handed out for one of the work images (and freed with it).
    for (const WORD output :
         {info->outMovedA, info->outCanvasB, info->outCombined, info->outAligned, info->outDistanceMap})
        if (particle_align::wanted(output))
            bmpAlloc(output);
    particle_align::CBmpxParticleAligner aligner(*info);
    if (!aligner.Prepare())
        return 0;
    aligner.Search();
    return aligner.WriteResults(*info) ? 1 : 0;
}
