// The graphics archive reader: Huffman tree, chunk offsets, on-demand decoding of chunks.
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/fatal.h"
#include "platform/options.h"
#include "resources/datafile.h"
#include "resources/graphics_archive.h"

huffnode grtree[HUFFNODES];
int32_t grstarts[NUMCHUNKS + 1];
uint8_t *grchunks[NUMCHUNKS];
uint32_t grchunksizes[NUMCHUNKS];
pictabletype *picsizes;

static FILE *grhandle;
static uint32_t grfilesize;
static char grfilename[16];
static char treefilename[16];

// Stored chunks larger than loadbuffer are read here; it grows as needed and is kept, so that no
// buffer is lost when a damaged chunk ends the program half-way.
static uint8_t *bigbuffer;
static uint32_t bigbuffersize;

static constexpr int32_t GRSTARTCOUNT = NUMCHUNKS + 1;

// Decoding looks the stream up HUFFBITS bits at a time instead of walking the tree bit by bit: an
// entry holds the bytes whose codes lie whole within those bits (up to three) and the bits they
// take. Codes longer than the window, a tree that leads outside itself and the last bytes of a
// stream are walked bit by bit, so no stream is read past its end and the result is the walk's.
// The table is built for one tree at a time and kept until a call brings another: every chunk of
// an archive shares its tree.
namespace {

constexpr int HUFFBITS = 12;
constexpr int HUFFRUN = 3;
// A round takes four windows from a buffer topped up to 56 bits.
static_assert(4 * HUFFBITS <= 56);

struct huffentry {
    uint8_t bytes[HUFFRUN];
    // The bits the codes take in the low six bits (so that a shift can take it as it is) and the
    // count of bytes above them: 0 when the first code is longer than the window or leaves the tree.
    uint8_t info;
};

struct hufftable {
    alignas(64) huffentry entries[1 << HUFFBITS];
    huffnode tree[HUFFNODES];
    bool built;
};

hufftable hufflookup;

const hufftable &HuffTableFor(const huffnode *tree)
{
    hufftable &t = hufflookup;
    if (t.built && !memcmp(t.tree, tree, sizeof t.tree))
        return t;
    memcpy(t.tree, tree, sizeof t.tree);
    for (uint32_t window = 0; window < (1u << HUFFBITS); window++) {
        huffentry &e = t.entries[window];
        e = huffentry{};
        int count = 0, bits = 0;
        const huffnode *node = &tree[HUFFROOT];
        for (int bit = 0; bit < HUFFBITS && count < HUFFRUN; bit++) {
            const uint16_t next = (window >> bit & 1) ? node->bit1 : node->bit0;
            if (next < 256) {
                e.bytes[count++] = (uint8_t)next;
                bits = bit + 1;
                node = &tree[HUFFROOT];
            } else if (next - 256 < HUFFNODES) {
                node = &tree[next - 256];
            } else {
                break;
            }
        }
        e.info = (uint8_t)(bits | count << 6);
    }
    t.built = true;
    return t;
}

struct walked {
    int byte;       // -1 when the stream ends first or the tree leads outside itself
    uint64_t bit;   // the stream bit after the code
};

// One code walked from the root, bit by bit.
walked WalkCode(const huffnode *tree, const uint8_t *source, uint64_t bit, uint64_t totalBits)
{
    const huffnode *node = &tree[HUFFROOT];
    for (;;) {
        if (bit == totalBits)
            return {-1, bit};
        const uint16_t next = (source[bit >> 3] >> (bit & 7) & 1) ? node->bit1 : node->bit0;
        bit++;
        if (next < 256)
            return {next, bit};
        if (next - 256 >= HUFFNODES)
            return {-1, bit};
        node = &tree[next - 256];
    }
}

// The 64 stream bits from byte `at` on, the first in the lowest place.
uint64_t Load64(const uint8_t *at)
{
    uint64_t word;
    memcpy(&word, at, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

} // namespace

bool CA_HuffmanDecode(const huffnode *tree, const uint8_t *source, uint32_t sourceLength, uint8_t *dest,
                      uint32_t length)
{
    if (!length || !dest)
        PF_Fatal("length or dest is null!");
    const hufftable &table = HuffTableFor(tree);
    const uint64_t totalBits = (uint64_t)sourceLength * 8;
    const uint8_t *const end = source + sourceLength;
    uint8_t *out = dest;
    uint8_t *const outEnd = dest + length;
    // The stream's next bits wait in `buffer`, `held` of them counted, the first in the lowest
    // place; `next` is the first byte not yet in it. Each round tops the buffer up to 56 bits or
    // more with one 8-byte read, so here eight bytes must remain, and takes four windows from it,
    // each writing a whole entry, so here 13 bytes must fit.
    const uint8_t *next = source;
    uint64_t buffer = 0;
    uint32_t held = 0;
    uint64_t bit = 0;   // where the walk goes on after the rounds
    while (outEnd - out >= 4 * HUFFRUN + 1 && end - next >= 8) {
        buffer |= Load64(next) << held;
        next += (63 - held) >> 3;
        held |= 56;
        int k = 0;
        for (; k < 4; k++) {
            const huffentry &e = table.entries[buffer & ((1u << HUFFBITS) - 1)];
            const uint8_t info = e.info;
            if (info < 64)
                break;
            memcpy(out, &e, sizeof e);
            out += info >> 6;
            buffer >>= info & 63;
            held -= info & 63;
        }
        bit = (uint64_t)(next - source) * 8 - held;
        if (k == 4)
            continue;
        const walked w = WalkCode(tree, source, bit, totalBits);
        if (w.byte < 0)
            return false;
        *out++ = (uint8_t)w.byte;
        bit = w.bit;
        // The buffer starts again from the byte the walk ended in.
        next = source + (bit >> 3);
        if (end - next < 8)
            break;
        buffer = Load64(next) >> (bit & 7);
        next += 7;
        held = 56 - (uint32_t)(bit & 7);
    }
    while (out < outEnd) {
        const walked w = WalkCode(tree, source, bit, totalBits);
        if (w.byte < 0)
            return false;
        *out++ = (uint8_t)w.byte;
        bit = w.bit;
    }
    return true;
}

static int32_t CheckedStart(int32_t idx)
{
    if (!grhandle)
        PF_Fatal("The graphics archive is not open: chunk %i cannot be read", idx);
    if (idx < 0 || idx >= GRSTARTCOUNT)
        PF_Fatal("idx < lengthof(grstarts)\n%s: chunk index %i", grfilename, idx);
    return grstarts[idx];
}

// The stored length of a present chunk: up to the next offset that is not absent.
static uint32_t ChunkLength(int32_t chunk)
{
    const int32_t start = CheckedStart(chunk);
    int32_t next = chunk + 1;
    while (CheckedStart(next) == -1)
        next++;
    const int32_t stop = grstarts[next];
    if (stop < start)
        PF_Fatal("%s: chunk %i ends at %i, before its start at %i (damaged offset table)", grfilename, chunk, stop,
                    start);
    if ((uint32_t)stop > grfilesize)
        PF_Fatal("%s: chunk %i (offset %i, %i bytes) runs past the end of the file (%u bytes)", grfilename, chunk,
                    start, stop - start, grfilesize);
    return (uint32_t)(stop - start);
}

// Reads a chunk's stored bytes into loadbuffer when they fit, else into bigbuffer.
static uint8_t *ReadChunk(int32_t chunk, uint32_t length)
{
    uint8_t *buffer = loadbuffer;
    if (length > LOADBUFFERSIZE) {
        if (length > bigbuffersize) {
            free(bigbuffer);
            bigbuffersize = 0;
            bigbuffer = (uint8_t *)malloc(length);
            if (!bigbuffer)
                PF_OUT_OF_MEMORY("ox_ca");
            bigbuffersize = length;
        }
        buffer = bigbuffer;
    }
    CA_ReadAt(grhandle, (uint32_t)grstarts[chunk], buffer, length);
    return buffer;
}

// Decodes a chunk whose stored bytes begin with the 4-byte decoded size; returns the new buffer.
static uint8_t *DecodeSized(int32_t chunk, const uint8_t *stored, uint32_t storedLength, uint32_t *size)
{
    if (storedLength < 4)
        PF_Fatal("%s: chunk %i is %u bytes long, too short for its size field", grfilename, chunk, storedLength);
    const uint32_t expanded = (uint32_t)stored[0] | (uint32_t)stored[1] << 8 | (uint32_t)stored[2] << 16 |
                              (uint32_t)stored[3] << 24;
    // Every decoded byte takes at least one bit.
    if (expanded / 8 > storedLength - 4)
        PF_Fatal("%s: chunk %i claims %u decoded bytes from %u coded bytes", grfilename, chunk, expanded,
                    storedLength - 4);
    if (!expanded)
        PF_Fatal("%s: chunk %i claims to decode to no bytes at all", grfilename, chunk);
    uint8_t *dest = (uint8_t *)malloc(expanded);
    if (!dest)
        PF_OUT_OF_MEMORY("ox_ca");
    if (!CA_HuffmanDecode(grtree, stored + 4, storedLength - 4, dest, expanded)) {
        free(dest);
        PF_Fatal("%s: chunk %i does not decode with the tree in %s (damaged data)", grfilename, chunk,
                    treefilename);
    }
    *size = expanded;
    return dest;
}

void CA_OpenGraphics()
{
    CA_CloseGraphics();
    char name[16];
    uint32_t size;
    FILE *file = CA_OpenData("vgadict", treefilename, sizeof treefilename, &size);
    uint8_t raw[HUFFNODES * 4];
    if (size < sizeof raw) {
        fclose(file);
        PF_Fatal("%s is too short: %u bytes, its Huffman tree needs %u", treefilename, size, (unsigned)sizeof raw);
    }
    CA_ReadAt(file, 0, raw, sizeof raw);
    fclose(file);
    for (int i = 0; i < HUFFNODES; i++) {
        grtree[i].bit0 = (uint16_t)(raw[4 * i] | raw[4 * i + 1] << 8);
        grtree[i].bit1 = (uint16_t)(raw[4 * i + 2] | raw[4 * i + 3] << 8);
    }

    file = CA_OpenData("vgahead", name, sizeof name, &size);
    const int32_t expected = GRSTARTCOUNT - missingEpisodes;
    if (!ignoreNumChunks && (int32_t)(size / 3) != expected) {
        fclose(file);
        PF_Fatal("Brakmoor was not compiled for these data files:\n%s contains a wrong number of offsets (%i "
                    "instead of %i)!\n\nPlease check whether you are using the right executable!\n(For mod "
                    "developers: perhaps you forgot to update NUMCHUNKS?)",
                    name, (int)(size / 3), expected);
    }
    uint8_t offsets[3 * GRSTARTCOUNT];
    CA_ReadAt(file, 0, offsets, sizeof offsets);
    fclose(file);
    // Entries the file does not hold belong to chunks this data set lacks; they read as absent.
    const uint32_t held = size / 3 < (uint32_t)GRSTARTCOUNT ? size / 3 : (uint32_t)GRSTARTCOUNT;
    for (int32_t i = 0; i < GRSTARTCOUNT; i++) {
        const uint32_t v = (uint32_t)offsets[3 * i] | (uint32_t)offsets[3 * i + 1] << 8 | (uint32_t)offsets[3 * i + 2] << 16;
        grstarts[i] = ((uint32_t)i >= held || v == 0xFFFFFF) ? -1 : (int32_t)v;
    }

    grhandle = CA_OpenData("vgagraph", grfilename, sizeof grfilename, &grfilesize);

    if (grstarts[PICSIZECHUNK] < 0)
        PF_Fatal("%s: the picture-size table (chunk %i) is absent", grfilename, PICSIZECHUNK);
    picsizes = (pictabletype *)malloc(PICCOUNT * sizeof *picsizes);
    if (!picsizes)
        PF_OUT_OF_MEMORY("ox_ca");
    const uint32_t length = ChunkLength(PICSIZECHUNK);
    if (length < 4)
        PF_Fatal("%s: chunk %i is %u bytes long, too short for its size field", grfilename, PICSIZECHUNK, length);
    const uint8_t *stored = ReadChunk(PICSIZECHUNK, length);
    uint8_t table[PICCOUNT * 4];
    if (!CA_HuffmanDecode(grtree, stored + 4, length - 4, table, sizeof table))
        PF_Fatal("%s: the picture-size table does not decode with the tree in %s (damaged data)", grfilename,
                    treefilename);
    for (int i = 0; i < PICCOUNT; i++) {
        picsizes[i].width = (int16_t)(table[4 * i] | table[4 * i + 1] << 8);
        picsizes[i].height = (int16_t)(table[4 * i + 2] | table[4 * i + 3] << 8);
    }
}

bool CA_PicSizesLoaded()
{
    return picsizes != nullptr;
}

// A font is checked once as it is decoded, so that drawing text never needs to: every glyph its
// width table calls for lies whole inside the chunk.
static void CheckFont(int32_t chunk, const uint8_t *font, uint32_t size)
{
    if (size < (uint32_t)FONTGLYPHS)
        PF_Fatal("%s: font chunk %i is %u bytes long, too short for its header of %i", grfilename, chunk, size,
                    FONTGLYPHS);
    const int32_t height = (int16_t)(font[0] | font[1] << 8);
    if (height < 0)
        PF_Fatal("%s: font chunk %i has a negative height (%i)", grfilename, chunk, height);
    for (int c = 0; c < 256; c++) {
        const uint32_t width = font[FONTWIDTHS + c];
        if (!width)
            continue;
        const int32_t offset = (int16_t)(font[FONTOFFSETS + 2 * c] | font[FONTOFFSETS + 2 * c + 1] << 8);
        if (offset < FONTGLYPHS || (uint32_t)offset + width * (uint32_t)height > size)
            PF_Fatal("%s: font chunk %i: the glyph of character %i (offset %i, %u x %i) lies outside the glyphs "
                        "of its %u bytes",
                        grfilename, chunk, c, offset, width, height, size);
    }
}

void CA_DecodeGrChunk(int32_t chunk, const uint8_t *source, uint32_t compressedLength)
{
    if (chunk == TILE8CHUNK) {
        grchunks[chunk] = (uint8_t *)malloc(TILE8SIZE);
        if (!grchunks[chunk])
            PF_OUT_OF_MEMORY("ox_ca");
        if (!CA_HuffmanDecode(grtree, source, compressedLength, grchunks[chunk], TILE8SIZE))
            PF_Fatal("%s: chunk %i does not decode with the tree in %s (damaged data)", grfilename, chunk,
                        treefilename);
        grchunksizes[chunk] = TILE8SIZE;
    } else {
        grchunks[chunk] = DecodeSized(chunk, source, compressedLength, &grchunksizes[chunk]);
        if (chunk >= FONTCHUNK && chunk < FONTCHUNK + FONTCOUNT)
            CheckFont(chunk, grchunks[chunk], grchunksizes[chunk]);
    }
}

static void CheckChunkNumber(const char *routine, int32_t chunk)
{
    if (chunk < 0 || chunk >= NUMCHUNKS)
        PF_Fatal("%s: chunk %i is outside the chunk table of %s (0-%i)", routine, chunk, grfilename, NUMCHUNKS - 1);
}

void CA_LoadGrChunk(int32_t chunk)
{
    CheckChunkNumber("CA_LoadGrChunk", chunk);
    if (grchunks[chunk])
        return;
    if (CheckedStart(chunk) < 0)
        return;
    const uint32_t length = ChunkLength(chunk);
    CA_DecodeGrChunk(chunk, ReadChunk(chunk, length), length);
}

void CA_DropGrChunk(int32_t chunk)
{
    CheckChunkNumber("CA_DropGrChunk", chunk);
    free(grchunks[chunk]);
    grchunks[chunk] = nullptr;
    grchunksizes[chunk] = 0;
}

void CA_DrawFullScreenPic(int32_t chunk, uint8_t *picture)
{
    CheckChunkNumber("CA_DrawFullScreenPic", chunk);
    if (CheckedStart(chunk) < 0)
        PF_Fatal("%s: full-screen picture chunk %i is absent", grfilename, chunk);
    const uint32_t length = ChunkLength(chunk);
    const uint8_t *stored = ReadChunk(chunk, length);
    if (length < 4)
        PF_Fatal("%s: chunk %i is %u bytes long, too short for its size field", grfilename, chunk, length);
    const uint32_t expanded = (uint32_t)stored[0] | (uint32_t)stored[1] << 8 | (uint32_t)stored[2] << 16 |
                              (uint32_t)stored[3] << 24;
    if (expanded > SCREENPICSIZE)
        PF_Fatal("%s: full-screen picture chunk %i claims %u bytes, more than the %u of a screen", grfilename, chunk,
                    expanded, SCREENPICSIZE);
    if (!expanded)
        PF_Fatal("%s: chunk %i claims to decode to no bytes at all", grfilename, chunk);
    memset(picture, 0, SCREENPICSIZE);
    if (!CA_HuffmanDecode(grtree, stored + 4, length - 4, picture, expanded))
        PF_Fatal("%s: chunk %i does not decode with the tree in %s (damaged data)", grfilename, chunk,
                    treefilename);
}

void CA_CloseGraphics()
{
    if (grhandle) {
        fclose(grhandle);
        grhandle = nullptr;
    }
    for (uint8_t *&chunk : grchunks) {
        free(chunk);
        chunk = nullptr;
    }
    memset(grchunksizes, 0, sizeof grchunksizes);
    free(picsizes);
    picsizes = nullptr;
    free(bigbuffer);
    bigbuffer = nullptr;
    bigbuffersize = 0;
}
