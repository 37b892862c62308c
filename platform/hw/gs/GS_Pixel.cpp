/*
 * Turns the drawing registers into a gsPixelState that the rasteriser can read per pixel without
 * touching a register again. Setup is the way in: it compares the registers with a saved key, and
 * on a difference hands over to Decode, which rewrites m_state and fetches address tables. Those
 * tables sit in two small caches, one for frame and depth buffers and one for textures, which
 * share a use clock and are refilled through Evict. m_state points into the cached tables, so a
 * slot that queued primitives still use must wait for the fence before it is refilled. The choice
 * between nearest and bilinear is kept apart, because it can change with each primitive's Q while
 * every register stays the same.
 */
#include "platform/hw/gs/GS_Pixel.h"

#include "platform/hw/gs/GS_Report.h"
#include "platform/hw/gs/GS_Synthesizer.h"

#include <cmath>

namespace
{

// FBMSK bits of a 16-bit frame: the top five bits of each colour byte and alpha bit 7.
uint32_t Mask16(uint32_t m)
{
    // Each term moves one channel's top bits down to its place in the 16-bit pixel, so mask bits
    // in the low three bits of a colour byte have no effect. For example 0x00FF0000 (all of blue)
    // gives 0x7C00, while 0x00000007 gives 0.
    return ((m >> 3) & 0x1F) | ((m >> 6) & 0x3E0) | ((m >> 9) & 0x7C00) | ((m >> 16) & 0x8000);
}

} // namespace

void gsBufferTables::Build(uint32_t layout, uint32_t base, uint32_t width)
{
    // A new table holds psm 0xFFFFFFFF, which no layout uses, so the first call gets past this
    // test.
    if (psm == layout && bp == base && bw == width)
        return;
    psm = layout;
    bp = base;
    bw = width;
    bool halves =
        layout == gs::PSMCT16 || layout == gs::PSMCT16S || layout == gs::PSMZ16 || layout == gs::PSMZ16S;
    // Half-word layouts have twice as many addresses in the same memory, so their mask is one bit
    // wider.
    mask = halves ? gsLocalMemory::c_words * 2 - 1 : gsLocalMemory::c_words - 1;
    // In these layouts every address bit follows x or y alone, so the parts add.
    const uint32_t origin = gsLocalMemory::Address(layout, 0, 0, 0, width);
    for (uint32_t i = 0; i < c_size; ++i)
    {
        // Columns are taken at base 0 and relative to pixel (0, 0), while the rows carry the base
        // and the origin. Counting either in both parts would shift every address. The padding
        // entries past c_size are not filled here and keep their initial 0.
        columns[i] = (gsLocalMemory::Address(layout, i, 0, 0, width) - origin) & mask;
        rows[i] = gsLocalMemory::Address(layout, 0, i, base, width);
    }
}

// Scans for the smallest use stamp; a tie goes to the lowest slot, so with stamps {5, 2, 9, 2}
// slot 1 is chosen. Slots not yet used have stamp 0 and go first. count must be at least 1.
int gsPixelPipeline::Evict(const uint64_t* lastUse, uint64_t* batches, int count)
{
    int slot = 0;
    for (int i = 1; i < count; ++i)
        if (lastUse[i] < lastUse[slot])
            slot = i;
    // A slot stamped with the current batch may be read by primitives still queued, and
    // overwriting its tables would change the addresses they draw to. Slots from another batch are
    // refilled without a wait.
    if (batches[slot] == m_batch && m_fence != nullptr)
        m_fence->FinishDrawing(); // moves m_batch on
    return slot;
}

// Looks for tables with exactly this layout, base and width, and rebuilds the evicted slot on a
// miss. The reference stays good until that slot is evicted, which is why Decode can store
// pointers into it.
const gsBufferTables& gsPixelPipeline::BufferTables(uint32_t psm, uint32_t bp, uint32_t bw)
{
    int slot = -1;
    for (int i = 0; i < c_bufferSlots && slot < 0; ++i)
        if (m_buffers[i].psm == psm && m_buffers[i].bp == bp && m_buffers[i].bw == bw)
            slot = i;
    if (slot < 0)
    {
        slot = Evict(m_bufferUse, m_bufferBatch, c_bufferSlots);
        m_buffers[slot].Build(psm, bp, bw);
    }
    // Hits are stamped as well as misses, otherwise a table in constant use would look old and be
    // evicted. The clock is raised before it is stored, so a used slot always ranks above an
    // untouched one.
    m_bufferUse[slot] = ++m_useClock;
    m_bufferBatch[slot] = m_batch;
    return m_buffers[slot];
}

// The key leaves out the texture's base, so textures that differ only in where they start share
// one set of tables. Decode puts the base into gsTextureState::base instead.
const gsPixelPipeline::TextureTables& gsPixelPipeline::TextureTablesFor(uint32_t psm, uint32_t bw)
{
    int slot = -1;
    for (int i = 0; i < c_textureSlots && slot < 0; ++i)
        if (m_textures[i].psm == psm && m_textures[i].bw == bw)
            slot = i;
    if (slot < 0)
    {
        slot = Evict(m_textureUse, m_textureBatch, c_textureSlots);
        TextureTables& t = m_textures[slot];
        t.psm = psm;
        t.bw = bw;
        // Row parts hold the block of column 0 from base 0; column parts the blocks beyond it.
        // Addresses count the layout's units: 64 a block for words, up to 512 for nibbles.
        uint32_t unitShift = psm == gs::PSMT4              ? 3
                             : psm == gs::PSMT8            ? 2
                             : gs::TransferBits(psm) == 16 ? 1
                                                           : 0;
        // These masks must agree with the ones in gsTextureState::Stored: 64 << 2 gives 255 for
        // bytes and 64 << 3 gives 511 for nibbles.
        const uint32_t blockMask = (64u << unitShift) - 1;
        const uint32_t memoryMask = (gsLocalMemory::c_words << unitShift) - 1;
        const uint32_t origin = gsLocalMemory::Address(psm, 0, 0, 0, bw) & ~blockMask;
        for (uint32_t i = 0; i < gsTextureState::c_tableSize; ++i)
        {
            uint32_t column = gsLocalMemory::Address(psm, i, 0, 0, bw);
            // Only the block part is made relative to the origin. The bits within the block stay
            // as they are, because the index formats combine them with the row's by XOR, not by
            // adding. With byte units and origin 0, address 0x345 splits into block part 0x300 and
            // in-block part 0x45. memoryMask brings a difference below zero back into range.
            t.columns[i] = (((column & ~blockMask) - origin) & memoryMask) | (column & blockMask);
            t.rows[i] = gsLocalMemory::Address(psm, 0, i, 0, bw);
        }
    }
    m_textureUse[slot] = ++m_useClock;
    m_textureBatch[slot] = m_batch;
    return m_textures[slot];
}

namespace
{

// The registers Setup reads: a context's own (the second context's at the next address), then shared.
constexpr uint32_t c_contextRegisters[gsPixelPipeline::c_contextRegisterCount] = {
    gs::FRAME_1,   gs::ZBUF_1, gs::TEST_1, gs::ALPHA_1, gs::XYOFFSET_1,
    gs::SCISSOR_1, gs::FBA_1,  gs::TEX0_1, gs::TEX1_1,  gs::CLAMP_1};
// Setup stores and compares the values in the order of these two lists, context registers first. A
// register that Decode reads has to be in one of them, or a change to it would go unnoticed and
// the old state would be kept.
constexpr uint32_t c_sharedRegisters[gsPixelPipeline::c_sharedRegisterCount] = {
    gs::SCANMSK, gs::PABE, gs::DTHE, gs::DIMX, gs::COLCLAMP, gs::FOGCOL, gs::TEXA};
// Decode uses nothing of the type, so primitives of different types with equal attributes can
// share one decoded state.
constexpr uint64_t c_attributeBits = ~uint64_t{7}; // all but the primitive type

// The filter TEX1 picks by the level of detail: fixed K with LCM, else log2(1/Q) << L plus K, from the
// Q the caller gives (the primitive's first vertex). MMIN 1, 4 and 5 are linear within a level; 0, 2
// and 3 nearest.
bool Bilinear(uint64_t tex1Bits, bool fst, float q)
{
    sceGsTex1 tex1 = gsRegisterImage<sceGsTex1>(tex1Bits);
    const uint32_t mmin = static_cast<uint32_t>(tex1.MMIN);
    const bool magnified = tex1.MMAG != 0;
    const bool minified = mmin == 1 || mmin == 4 || mmin == 5;
    // With the same filter on both sides the level of detail cannot matter, so the logarithm is
    // skipped.
    if (magnified == minified)
        return magnified;
    // K is a signed 12-bit number with four fraction bits. Shifting it to the top of the word and
    // back extends the sign: 0xFF0 becomes -16, which is -1.0.
    double k = static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(tex1.K) << 20) >> 20) / 16.0;
    double lod = k;
    if (tex1.LCM == 0 && !fst)
    {
        double magnitude = std::fabs(static_cast<double>(q));
        // With K and L 0, a Q of 0.25 gives level 2 and so the minified filter; L = 1 doubles that
        // to 4. A Q of zero has no logarithm and counts as level 0, which is magnified.
        lod = magnitude > 0.0 ? -std::log2(magnitude) * static_cast<double>(1u << tex1.L) + k : 0.0;
    }
    return lod <= 0.0 ? magnified : minified;
}

} // namespace

bool gsPixelPipeline::FilterFollowsQ(uint64_t tex1Bits, bool fst)
{
    // As Bilinear: one filter either way, a fixed K or UV coordinates leave Q out of it.
    const sceGsTex1 tex1 = gsRegisterImage<sceGsTex1>(tex1Bits);
    const uint32_t mmin = static_cast<uint32_t>(tex1.MMIN);
    const bool minified = mmin == 1 || mmin == 4 || mmin == 5;
    // Has to name the same exceptions as Bilinear: when this is false, Setup keeps the decoded
    // filter without looking at Q again.
    return (tex1.MMAG != 0) != minified && tex1.LCM == 0 && !fst;
}

bool gsPixelPipeline::Filter(uint64_t tex1Bits, bool fst, float q)
{
    const double magnitude = std::fabs(static_cast<double>(q));
    // Written as a negated comparison so that a NaN goes to Bilinear too, along with zero.
    if (!FilterFollowsQ(tex1Bits, fst) || !(magnitude > 0.0))
        return Bilinear(tex1Bits, fst, q);
    // The level of detail -log2 |q| 2^L + K is at or below 0 from |q| = 2^(K / 2^L) up: a magnitude
    // well away from there is decided without the logarithm, one near it as Bilinear decides.
    if (!m_lodKnown || m_lodTex1 != tex1Bits)
    {
        const sceGsTex1 tex1 = gsRegisterImage<sceGsTex1>(tex1Bits);
        const double k = static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(tex1.K) << 20) >> 20) / 16.0;
        // With K = 2.0 and L = 0 the threshold is 4: at |q| = 4 the level is -2 + 2 = 0, still
        // magnified, and a smaller magnitude is minified.
        const double threshold = std::exp2(k / static_cast<double>(1u << tex1.L));
        // The margin of about one part in a million on either side covers rounding in exp2 and
        // log2, so the shortcut cannot disagree with Bilinear close to the threshold.
        m_lodAbove = threshold * (1.0 + 0x1p-20);
        m_lodBelow = threshold * (1.0 - 0x1p-20);
        m_lodMagnified = tex1.MMAG != 0;
        m_lodTex1 = tex1Bits;
        m_lodKnown = true;
    }
    bool bilinear = false;
    return KnownFilter(tex1Bits, magnitude, bilinear) ? bilinear : Bilinear(tex1Bits, fst, q);
}

bool gsPixelPipeline::Setup(gsSynthesizer& gs, uint64_t attributes, float q)
{
    // Registers read as whole words and compared with those of the last setup: a run of primitives
    // with the same state (a strip) keeps it, and only the filter may follow Q.
    const uint32_t context = (attributes >> 9) & 1;
    // The batch is part of the key so that the first primitive of a new batch decodes again, which
    // stamps its tables as in use. Without that Evict could refill them while they are queued. The
    // drawing memory is compared because the state holds pointers into it.
    bool same = m_key.valid && m_key.gs == &gs && m_key.attributes == (attributes & c_attributeBits) &&
                m_key.batch == m_batch && m_key.words == gs.Memory().DrawingWords();
    // The registers are compared only when some may have been written since they last were.
    const uint64_t writes = gs.StateWrites();
    if (same && m_key.stateWrites != writes)
    {
        for (int i = 0; same && i < c_contextRegisterCount; ++i)
            same = gs.Register(c_contextRegisters[i] + context) == m_key.registers[i];
        for (int i = 0; same && i < c_sharedRegisterCount; ++i)
            same = gs.Register(c_sharedRegisters[i]) == m_key.registers[c_contextRegisterCount + i];
        // The writes left the registers that matter here unchanged, so the new count is remembered
        // and the next Setup can skip the comparison.
        if (same)
            m_key.stateWrites = writes;
    }
    if (same)
    {
        if (m_state.textured && m_filterFollowsQ)
        {
            const uint64_t tex1 = gs.Register(gs::TEX1_1 + context);
            bool bilinear = false;
            // KnownFilter needs no logarithm and settles most of a strip's primitives; Filter is
            // for a magnitude near the threshold, zero, or a TEX1 value whose thresholds are not
            // the ones held.
            if (!KnownFilter(tex1, std::fabs(static_cast<double>(q)), bilinear))
                bilinear = Filter(tex1, m_state.fst, q);
            // The version moves only if the filter really changed, so that a run with varying Q
            // but one filter still counts as the same state.
            m_version += bilinear != m_state.texture.bilinear ? 1 : 0;
            m_state.texture.bilinear = bilinear;
        }
        return true;
    }
    // Decode overwrites m_state step by step and can give up halfway. Dropping the key first means
    // a failed setup is not mistaken for a usable state next time.
    m_key.valid = false;
    ++m_version;
    if (!Decode(gs, attributes, q))
        return false;
    m_key.valid = true;
    m_key.gs = &gs;
    m_key.attributes = attributes & c_attributeBits;
    m_key.batch = m_batch; // tables marked in use in this batch
    m_key.words = gs.Memory().DrawingWords();
    m_key.stateWrites = gs.StateWrites();
    for (int i = 0; i < c_contextRegisterCount; ++i)
        m_key.registers[i] = gs.Register(c_contextRegisters[i] + context);
    for (int i = 0; i < c_sharedRegisterCount; ++i)
        m_key.registers[c_contextRegisterCount + i] = gs.Register(c_sharedRegisters[i]);
    return true;
}

// Fills m_state in the order frame, depth, tests, blending, texture. On false the fields before
// the failing step are already new and the rest are old. texture.linear and linearRow are not
// touched here; they hold what SetLinearTexture last gave.
bool gsPixelPipeline::Decode(gsSynthesizer& gs, uint64_t attributes, float q)
{
    gsPixelState& s = m_state;
    sceGsPrim prim = gsRegisterImage<sceGsPrim>(attributes);
    const uint32_t context = prim.CTXT;
    sceGsFrame frame = gsRegisterImage<sceGsFrame>(gs.Register(gs::FRAME_1 + context));
    sceGsZbuf zbuf = gsRegisterImage<sceGsZbuf>(gs.Register(gs::ZBUF_1 + context));
    sceGsTest test = gsRegisterImage<sceGsTest>(gs.Register(gs::TEST_1 + context));
    sceGsAlpha alpha = gsRegisterImage<sceGsAlpha>(gs.Register(gs::ALPHA_1 + context));
    sceGsXyoffset offset = gsRegisterImage<sceGsXyoffset>(gs.Register(gs::XYOFFSET_1 + context));
    sceGsScissor scissor = gsRegisterImage<sceGsScissor>(gs.Register(gs::SCISSOR_1 + context));

    s.words = gs.Memory().DrawingWords();
    s.halves = reinterpret_cast<uint16_t*>(s.words);

    s.offsetX = static_cast<int>(offset.OFX);
    s.offsetY = static_cast<int>(offset.OFY);
    s.scissorX0 = static_cast<int>(scissor.SCAX0);
    s.scissorX1 = static_cast<int>(scissor.SCAX1);
    s.scissorY0 = static_cast<int>(scissor.SCAY0);
    s.scissorY1 = static_cast<int>(scissor.SCAY1);

    s.gouraud = prim.IIP != 0;
    s.textured = prim.TME != 0;
    s.fst = prim.FST != 0;
    s.fog = prim.FGE != 0;
    s.scanMask = static_cast<int>(gs.Register(gs::SCANMSK) & 3);

    // Frame.
    uint32_t fbmsk = static_cast<uint32_t>(frame.FBMSK);
    // m_state persists between primitives, so the format flags are cleared before the switch sets
    // one.
    s.frame16 = false;
    s.frame24 = false;
    switch (frame.PSM)
    {
    case gs::PSMCT32:
    case gs::PSMZ32:
        break;
    case gs::PSMCT24:
    case gs::PSMZ24:
        s.frame24 = true;
        break;
    case gs::PSMCT16:
    case gs::PSMCT16S:
    case gs::PSMZ16:
    case gs::PSMZ16S:
        s.frame16 = true;
        break;
    default:
        gsReport("GS: drawing into frame pixel mode 0x%02X", static_cast<unsigned>(frame.PSM));
        return false;
    }
    const uint32_t fbw = static_cast<uint32_t>(frame.FBW);
    // FBP counts pages of 32 blocks and the tables want blocks: FBP 0x46 becomes block 0x8C0.
    s.frameBinding = {static_cast<uint32_t>(frame.PSM), static_cast<uint32_t>(frame.FBP) * 32, fbw};
    const gsBufferTables& frameTables = BufferTables(s.frameBinding.psm, s.frameBinding.bp, fbw);
    s.frameColumns = frameTables.columns;
    s.frameRows = frameTables.rows;
    s.frameAddressMask = frameTables.mask;
    // A 24-bit frame does not own the top byte of its words, so that byte is always masked. FBMSK
    // 0x000000FF becomes 0x001F for a 16-bit frame and 0xFF0000FF for a 24-bit one.
    s.frameMask = s.frame16 ? Mask16(fbmsk) : (s.frame24 ? fbmsk | 0xFF000000u : fbmsk);

    // Depth. ZTE 0 is not a valid setting on the hardware: it draws as ZTST always.
    uint32_t ztst = test.ZTE != 0 ? static_cast<uint32_t>(test.ZTST) : 1;
    // ZTST 0 fails every pixel, so the primitive is dropped without a report.
    if (ztst == 0)
        return false;
    s.zTest = ztst >= 2;
    s.zGreater = ztst == 3;
    s.zWrite = zbuf.ZMSK == 0;
    s.z16 = false;
    s.z24 = false;
    s.zMax = 0xFFFFFFFFu;
    // With neither test nor write the depth pointers may be left over from an earlier primitive;
    // Output reads them only under the same condition.
    if (s.zTest || s.zWrite)
    {
        // ZBUF holds just the low four bits of the layout, and the depth layouts all lie at 0x30
        // and up: a field of 1 means 0x31, PSMZ24.
        uint32_t zpsm = static_cast<uint32_t>(zbuf.PSM) | 0x30;
        switch (zpsm)
        {
        case gs::PSMZ32:
            break;
        case gs::PSMZ24:
            s.z24 = true;
            s.zMax = 0xFFFFFF;
            break;
        case gs::PSMZ16:
        case gs::PSMZ16S:
            s.z16 = true;
            s.zMax = 0xFFFF;
            break;
        default:
            gsReport("GS: depth buffer in pixel mode 0x%02X", zpsm);
            return false;
        }
        s.depthBinding = {zpsm, static_cast<uint32_t>(zbuf.ZBP) * 32, fbw};
        // Depth has no width of its own and uses the frame's. This look-up cannot evict the
        // frame's tables fetched above, since they carry the newest stamp of the four slots.
        const gsBufferTables& depthTables = BufferTables(zpsm, s.depthBinding.bp, fbw);
        s.depthColumns = depthTables.columns;
        s.depthRows = depthTables.rows;
        s.depthAddressMask = depthTables.mask;
    }

    // Tests.
    s.alphaTest = test.ATE != 0 ? static_cast<uint8_t>(test.ATST) : 1;
    s.alphaRef = static_cast<int>(test.AREF);
    s.alphaFail = static_cast<uint8_t>(test.AFAIL);
    s.destinationTest = test.DATE != 0;
    s.destinationMode = test.DATM != 0;

    // Blending, dithering, clamping.
    s.blend = prim.ABE != 0;
    s.pabe = (gs.Register(gs::PABE) & 1) != 0;
    // Selector 3 is folded into 2 (zero, or FIX for C), which also keeps the three-entry arrays in
    // gsPixelState::Output from being indexed past their end.
    s.blendA = static_cast<uint8_t>(alpha.A == 3 ? 2 : alpha.A);
    s.blendB = static_cast<uint8_t>(alpha.B == 3 ? 2 : alpha.B);
    s.blendC = static_cast<uint8_t>(alpha.C == 3 ? 2 : alpha.C);
    s.blendD = static_cast<uint8_t>(alpha.D == 3 ? 2 : alpha.D);
    s.blendFix = static_cast<int>(alpha.FIX);
    // The usual (Cs - Cd) * As + Cd, with A = 0, B = 1 and D = 1, gives weights 1 and -1 and adds
    // the destination. When A and B are equal both weights are 0.
    s.blendSource = (s.blendA == 0 ? 1 : 0) - (s.blendB == 0 ? 1 : 0);
    s.blendDestination = (s.blendA == 1 ? 1 : 0) - (s.blendB == 1 ? 1 : 0);
    s.blendAddSource = s.blendD == 0;
    s.blendAddDestination = s.blendD == 1;
    s.dither = (gs.Register(gs::DTHE) & 1) != 0 && s.frame16;
    uint64_t dimx = gs.Register(gs::DIMX);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            // Entries are signed 3-bit numbers four bits apart, with 16 bits to a row: 3 stays 3,
            // 4 becomes -4 and 7 becomes -1.
            int value = static_cast<int>((dimx >> (row * 16 + column * 4)) & 7);
            s.ditherMatrix[row][column] = static_cast<int8_t>(value >= 4 ? value - 8 : value);
        }
    s.colourClamp = (gs.Register(gs::COLCLAMP) & 1) != 0;
    s.fba = (gs.Register(gs::FBA_1 + context) & 1) != 0 ? 0x80 : 0;

    uint64_t fogcol = gs.Register(gs::FOGCOL);
    s.fogR = static_cast<int>(fogcol & 0xFF);
    s.fogG = static_cast<int>((fogcol >> 8) & 0xFF);
    s.fogB = static_cast<int>((fogcol >> 16) & 0xFF);

    // The texture fields and m_filterFollowsQ keep old values here; Setup checks textured before
    // it uses them.
    if (!s.textured)
        return true;

    // Texture.
    sceGsTex0 tex0 = gsRegisterImage<sceGsTex0>(gs.Register(gs::TEX0_1 + context));
    sceGsClamp clamp = gsRegisterImage<sceGsClamp>(gs.Register(gs::CLAMP_1 + context));
    sceGsTexa texa = gsRegisterImage<sceGsTexa>(gs.Register(gs::TEXA));
    gsTextureState& t = s.texture;
    t.words = gs.Memory().DrawingWords();
    t.clut = gs.Clut();
    // Sizes are capped at 2^10 = 1024 texels, the length of the column and row tables that wrapped
    // coordinates index.
    uint32_t tw = std::min<uint32_t>(static_cast<uint32_t>(tex0.TW), 10);
    uint32_t th = std::min<uint32_t>(static_cast<uint32_t>(tex0.TH), 10);
    t.width = 1 << tw;
    t.height = 1 << th;
    s.textureWidth16 = t.width * 16;
    s.textureHeight16 = t.height * 16;
    t.clutOffset = 0;
    t.clut16 = tex0.CPSM != gs::PSMCT32 && tex0.CPSM != gs::PSMCT24;
    t.ta0 = static_cast<uint32_t>(texa.TA0);
    t.ta1 = static_cast<uint32_t>(texa.TA1);
    t.aem = texa.AEM != 0;
    s.tfx = static_cast<uint8_t>(tex0.TFX);
    s.tcc = tex0.TCC != 0;
    uint32_t psm = static_cast<uint32_t>(tex0.PSM);
    switch (psm)
    {
    case gs::PSMCT32:
    case gs::PSMZ32:
        t.format = gsTexelFormat::Colour32;
        break;
    case gs::PSMCT24:
    case gs::PSMZ24:
        t.format = gsTexelFormat::Colour24;
        break;
    case gs::PSMCT16:
    case gs::PSMCT16S:
    case gs::PSMZ16:
    case gs::PSMZ16S:
        t.format = gsTexelFormat::Colour16;
        break;
    case gs::PSMT8:
        t.format = gsTexelFormat::Index8;
        break;
    case gs::PSMT4:
        t.format = gsTexelFormat::Index4;
        // CSA picks one of the 16-colour groups in the table: CSA 3 makes index 5 read entry 53.
        t.clutOffset = static_cast<uint32_t>(tex0.CSA) * 16;
        break;
    case gs::PSMT8H:
    case gs::PSMT4HL:
    case gs::PSMT4HH:
        t.format = gsTexelFormat::IndexHigh;
        // These indices share their words with other data: PSMT8H takes bits 24-31, PSMT4HL bits
        // 24-27 and PSMT4HH bits 28-31.
        t.highShift = psm == gs::PSMT4HH ? 28 : 24;
        t.highMask = psm == gs::PSMT8H ? 0xFF : 0xF;
        t.clutOffset = psm == gs::PSMT8H ? 0 : static_cast<uint32_t>(tex0.CSA) * 16;
        break;
    default:
        gsReport("GS: texture in pixel mode 0x%02X", static_cast<unsigned>(tex0.PSM));
        return false;
    }
    s.textureBinding = {psm, static_cast<uint32_t>(tex0.TBP0), static_cast<uint32_t>(tex0.TBW)};
    const TextureTables& tables = TextureTablesFor(psm, s.textureBinding.bw);
    t.columns = tables.columns;
    t.rows = tables.rows;
    // Must be the same shift as in TextureTablesFor, because the base is added to row parts
    // counted in those units. TBP0 0x100 is word 0x4000 for a 32-bit texture but nibble 0x20000
    // for PSMT4.
    uint32_t unitShift = psm == gs::PSMT4 ? 3 : psm == gs::PSMT8 ? 2 : gs::TransferBits(psm) == 16 ? 1 : 0;
    t.base = s.textureBinding.bp << (6 + unitShift);
    s.wrapModeU = static_cast<uint32_t>(clamp.WMS);
    s.wrapModeV = static_cast<uint32_t>(clamp.WMT);

    // Repeat and clamp ignore the region values. In region repeat they are bit masks, not limits:
    // with MINU 0x0F and MAXU 0x30, coordinate 0x47 becomes 0x07 | 0x30 = 0x37.
    t.wrapU = gsTextureState::MakeWrapping(static_cast<uint32_t>(clamp.WMS), t.width,
                                           static_cast<int>(clamp.MINU), static_cast<int>(clamp.MAXU));
    t.wrapV = gsTextureState::MakeWrapping(static_cast<uint32_t>(clamp.WMT), t.height,
                                           static_cast<int>(clamp.MINV), static_cast<int>(clamp.MAXV));

    t.bilinear = Filter(gs.Register(gs::TEX1_1 + context), s.fst, q);
    // Recorded with the decoded state so that later primitives with the same registers know
    // whether their own Q has to be looked at.
    m_filterFollowsQ = FilterFollowsQ(gs.Register(gs::TEX1_1 + context), s.fst);
    return true;
}
