/*
 * Defines the numeric constants and plain records of the Direct3D 9-style device interface:
 * HRESULT codes, state identifiers and their values, vertex and pixel format codes, and the
 * records passed to the device. The OpenGL device turns these values into GL calls, and some of
 * its conversions depend on the numbering written here.
 */
#pragma once

#include <cstdint>

// Values and records of the render-device interface. The numbers are the ones stored content and the engine's
// state tables carry (render states, texture-stage states, blend factors, vertex formats, pixel formats), so
// they are written down here once with their numeric values.

using HRESULT = int32_t;
using D3DCOLOR = uint32_t; // 0xAARRGGBB

// S_FALSE is positive, so it still counts as success. cGpuQuery::GetData uses it to mean "not
// finished yet".
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
// Every error code below has its top bit set, so as an int32_t it is negative and GpuSucceeded
// reports failure.
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);
constexpr HRESULT D3DERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869u);
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);

// Only the sign is tested, so S_OK and S_FALSE both succeed.
inline bool GpuSucceeded(HRESULT hr) { return hr >= 0; }

// Render states.
enum : uint32_t
{
    D3DRS_ZENABLE = 7,
    D3DRS_FILLMODE = 8,
    D3DRS_SHADEMODE = 9,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_FOGENABLE = 28,
    D3DRS_SPECULARENABLE = 29,
    D3DRS_STENCILENABLE = 52,
    D3DRS_TEXTUREFACTOR = 60,
    D3DRS_LIGHTING = 137,
    D3DRS_AMBIENT = 139,
    D3DRS_COLORVERTEX = 141,
    D3DRS_NORMALIZENORMALS = 143,
    D3DRS_DIFFUSEMATERIALSOURCE = 145,
    D3DRS_SPECULARMATERIALSOURCE = 146,
    D3DRS_AMBIENTMATERIALSOURCE = 147,
    D3DRS_EMISSIVEMATERIALSOURCE = 148,
    D3DRS_VERTEXBLEND = 151,
    D3DRS_INDEXEDVERTEXBLENDENABLE = 167,
    D3DRS_BLENDOP = 171,
    D3DRS_SCISSORTESTENABLE = 174,
    D3DRS_SEPARATEALPHABLENDENABLE = 206,
    D3DRS_SRCBLENDALPHA = 207,
    D3DRS_DESTBLENDALPHA = 208,
    D3DRS_BLENDOPALPHA = 209,
};
// All the render-state numbers listed above are below 256 (the highest is 209), so a table of this
// size can be indexed by them directly.
constexpr uint32_t kGpuRenderStateCount = 256;

enum : uint32_t
{
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLEND_SRCALPHASAT = 11,
    // 12 and 13 are not listed. The OpenGL device's BlendFactor turns any value it does not know
    // into GL_ONE.
    D3DBLEND_BLENDFACTOR = 14,
    D3DBLEND_INVBLENDFACTOR = 15,
};

enum : uint32_t
{
    D3DBLENDOP_ADD = 1,
    D3DBLENDOP_SUBTRACT = 2,
    D3DBLENDOP_REVSUBTRACT = 3,
    D3DBLENDOP_MIN = 4,
    D3DBLENDOP_MAX = 5,
};

enum : uint32_t
{
    // NEVER to ALWAYS run 1 to 8 in the same order as GL's comparison functions. CompareFunc
    // relies on this and converts a value by its offset from D3DCMP_NEVER.
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};

enum : uint32_t
{
    // ApplyCull culls only for CW and CCW. NONE, and any value not listed, turn culling off.
    D3DCULL_NONE = 1,
    D3DCULL_CW = 2,
    D3DCULL_CCW = 3,
};

enum : uint32_t
{
    // The values of the material-source render states. ApplyLighting tests only for COLOR1.
    D3DMCS_MATERIAL = 0,
    D3DMCS_COLOR1 = 1,
    D3DMCS_COLOR2 = 2,
};

enum : uint32_t
{
    D3DVBF_DISABLE = 0,
    D3DVBF_1WEIGHTS = 1,
    D3DVBF_2WEIGHTS = 2,
    D3DVBF_3WEIGHTS = 3,
};

// Texture-stage states.
enum : uint32_t
{
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_TEXCOORDINDEX = 11,
    D3DTSS_TEXTURETRANSFORMFLAGS = 24,
};
// Every texture-stage state listed is below 33 (the highest is 24), so a table per stage of this
// size can hold them all.
constexpr uint32_t kGpuStageStateCount = 33;
constexpr uint32_t kGpuStageCount = 8;

enum : uint32_t
{
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_MODULATE2X = 5,
    D3DTOP_MODULATE4X = 6,
    D3DTOP_ADD = 7,
    D3DTOP_ADDSIGNED = 8,
    D3DTOP_ADDSIGNED2X = 9,
    D3DTOP_SUBTRACT = 10,
    D3DTOP_ADDSMOOTH = 11,
    D3DTOP_BLENDDIFFUSEALPHA = 12,
    D3DTOP_BLENDTEXTUREALPHA = 13,
    D3DTOP_BLENDFACTORALPHA = 14,
    // 15 is not listed. SetCombiner treats any operation it does not know as modulate.
    D3DTOP_BLENDCURRENTALPHA = 16,
    D3DTOP_DOTPRODUCT3 = 24,
};

enum : uint32_t
{
    // The low four bits choose the source, and COMPLEMENT and ALPHAREPLICATE are flags added on
    // top. For example, D3DTA_TEXTURE | D3DTA_COMPLEMENT is 0x12, the texture inverted.
    D3DTA_SELECTMASK = 0x0f,
    D3DTA_DIFFUSE = 0,
    D3DTA_CURRENT = 1,
    D3DTA_TEXTURE = 2,
    D3DTA_TFACTOR = 3,
    D3DTA_SPECULAR = 4,
    D3DTA_TEMP = 5,
    D3DTA_COMPLEMENT = 0x10,
    D3DTA_ALPHAREPLICATE = 0x20,
};

enum : uint32_t
{
    // These generation modes sit at bit 16 and above, which leaves the low 16 bits for the
    // coordinate-set number. BindVertexArrays masks the state with 0xffff, so 0x10001 reads as set
    // 1.
    D3DTSS_TCI_PASSTHRU = 0,
    D3DTSS_TCI_CAMERASPACENORMAL = 0x10000,
    D3DTSS_TCI_CAMERASPACEPOSITION = 0x20000,
    D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000,
};

enum : uint32_t
{
    D3DTTFF_DISABLE = 0,
    D3DTTFF_COUNT1 = 1,
    D3DTTFF_COUNT2 = 2,
    D3DTTFF_COUNT3 = 3,
    D3DTTFF_COUNT4 = 4,
    // PROJECTED lies above the low byte that holds the count. ApplyTextureMatrix reads only that
    // low byte.
    D3DTTFF_PROJECTED = 256,
};

// Sampler states.
enum : uint32_t
{
    D3DSAMP_ADDRESSU = 1,
    D3DSAMP_ADDRESSV = 2,
    D3DSAMP_ADDRESSW = 3,
    D3DSAMP_BORDERCOLOR = 4,
    D3DSAMP_MAGFILTER = 5,
    D3DSAMP_MINFILTER = 6,
    D3DSAMP_MIPFILTER = 7,
    D3DSAMP_MAXANISOTROPY = 10,
};
// Every sampler state listed is below 14. There are 16 sampler slots, but the OpenGL device
// applies only the first kGpuStageCount of them.
constexpr uint32_t kGpuSamplerStateCount = 14;
constexpr uint32_t kGpuSamplerCount = 16;

enum : uint32_t
{
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
    D3DTADDRESS_BORDER = 4,
};

enum : uint32_t
{
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
    D3DTEXF_ANISOTROPIC = 3,
};

// Transform slots.
enum : uint32_t
{
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_TEXTURE0 = 16,
    // TEXTURE0 plus the stage number gives slots 16 to 23 for the eight stages. WORLD at 256 lies
    // past all of them.
    D3DTS_WORLD = 256,
};

enum : uint32_t
{
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// Flexible vertex format bits.
enum : uint32_t
{
    // The position codes are values of the field that D3DFVF_POSITION_MASK selects, not separate
    // bits. XYZB1 to XYZB5 add one to five floats after x, y, z, which gives 16 to 32 bytes in
    // PositionSize.
    D3DFVF_XYZ = 0x002,
    D3DFVF_XYZRHW = 0x004,
    D3DFVF_XYZB1 = 0x006,
    D3DFVF_XYZB2 = 0x008,
    D3DFVF_XYZB3 = 0x00a,
    D3DFVF_XYZB4 = 0x00c,
    D3DFVF_XYZB5 = 0x00e,
    D3DFVF_XYZW = 0x4002,
    // The mask takes in 0x4000, so XYZW (0x4002) is told apart from XYZ (0x002).
    D3DFVF_POSITION_MASK = 0x400e,
    D3DFVF_NORMAL = 0x010,
    D3DFVF_PSIZE = 0x020,
    D3DFVF_DIFFUSE = 0x040,
    D3DFVF_SPECULAR = 0x080,
    D3DFVF_TEXCOUNT_MASK = 0xf00,
    // The set count is bits 8 to 11. For example, D3DFVF_TEX2 = 0x200 shifted right by 8 gives 2
    // sets. The size of each set lives in two bits per set from bit 16 upward, as TexSetComponents
    // reads them.
    D3DFVF_TEXCOUNT_SHIFT = 8,
    D3DFVF_TEX0 = 0x000,
    D3DFVF_TEX1 = 0x100,
    D3DFVF_TEX2 = 0x200,
    D3DFVF_TEX3 = 0x300,
    D3DFVF_TEX4 = 0x400,
    D3DFVF_LASTBETA_UBYTE4 = 0x1000,
};
// Marks a vertex buffer whose layout a vertex declaration describes.
constexpr uint32_t kFvfDeclaration = 0xffffffffu;

// Vertex declarations.
enum : uint8_t
{
    // UNUSED (17) is also the default element type, and it ends a declaration in
    // LayoutFromDeclaration.
    D3DDECLTYPE_FLOAT1 = 0,
    D3DDECLTYPE_FLOAT2 = 1,
    D3DDECLTYPE_FLOAT3 = 2,
    D3DDECLTYPE_FLOAT4 = 3,
    D3DDECLTYPE_D3DCOLOR = 4,
    D3DDECLTYPE_UBYTE4 = 5,
    D3DDECLTYPE_UNUSED = 17,
};

enum : uint8_t
{
    D3DDECLUSAGE_POSITION = 0,
    D3DDECLUSAGE_BLENDWEIGHT = 1,
    D3DDECLUSAGE_BLENDINDICES = 2,
    D3DDECLUSAGE_NORMAL = 3,
    D3DDECLUSAGE_PSIZE = 4,
    D3DDECLUSAGE_TEXCOORD = 5,
    D3DDECLUSAGE_TANGENT = 6,
    D3DDECLUSAGE_BINORMAL = 7,
    D3DDECLUSAGE_COLOR = 10,
};

// A default-built element has Type UNUSED, so LayoutFromDeclaration stops at it just as it stops
// at kDeclEnd's Stream of 0xff.
struct D3DVERTEXELEMENT9
{
    uint16_t Stream = 0;
    uint16_t Offset = 0;
    uint8_t Type = D3DDECLTYPE_UNUSED;
    uint8_t Method = 0;
    uint8_t Usage = 0;
    uint8_t UsageIndex = 0;
};
// The element that ends a declaration.
constexpr D3DVERTEXELEMENT9 kDeclEnd = {0xff, 0, D3DDECLTYPE_UNUSED, 0, 0, 0};

// Pixel formats.
constexpr uint32_t MakeFourCC(char a, char b, char c, char d)
{
    // The first character goes into the lowest byte and the fourth into the highest.
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}
enum : uint32_t
{
    D3DFMT_UNKNOWN = 0,
    // Plain formats have small numbers. The block and YUV formats are four-character codes, so
    // they cannot clash with them.
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_V8U8 = 60,
    D3DFMT_D24S8 = 75,
    D3DFMT_INDEX16 = 101,
    D3DFMT_DXT1 = MakeFourCC('D', 'X', 'T', '1'),
    D3DFMT_DXT3 = MakeFourCC('D', 'X', 'T', '3'),
    D3DFMT_DXT5 = MakeFourCC('D', 'X', 'T', '5'),
    D3DFMT_YUY2 = MakeFourCC('Y', 'U', 'Y', '2'),
};

enum : uint32_t
{
    D3DCLEAR_TARGET = 1,
    D3DCLEAR_ZBUFFER = 2,
    D3DCLEAR_STENCIL = 4,
};

enum : uint32_t
{
    // READONLY stops the unlock from calling OnWritten. DISCARD makes a GL buffer send its whole
    // store again.
    D3DLOCK_READONLY = 0x10,
    D3DLOCK_NOOVERWRITE = 0x1000,
    D3DLOCK_DISCARD = 0x2000,
};

enum : uint32_t
{
    // cGlTexture builds a framebuffer only for textures made with RENDERTARGET. cGlBuffer picks a
    // dynamic or static draw hint from DYNAMIC.
    D3DUSAGE_RENDERTARGET = 0x1,
    D3DUSAGE_WRITEONLY = 0x8,
    D3DUSAGE_DYNAMIC = 0x200,
};

enum : uint32_t
{
    // A vertex declaration and a query always take SYSTEMMEM. A depth surface always takes
    // DEFAULT.
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
};

enum : uint32_t
{
    D3DLIGHT_POINT = 1,
    D3DLIGHT_SPOT = 2,
    D3DLIGHT_DIRECTIONAL = 3,
};
// ApplyLighting sets up GL_LIGHT0 plus 0 to 7, one for each of these slots.
constexpr uint32_t kGpuLightCount = 8;
// Largest texture side and buffer size a device makes; no content of this game comes near them, so larger requests
// are taken as damaged sizes.
constexpr uint32_t kGpuMaxTextureSize = 8192;
// 256u << 20 is 268,435,456 bytes, that is 256 MiB.
constexpr uint32_t kGpuMaxBufferBytes = 256u << 20;

enum : uint32_t
{
    D3DPTEXTURECAPS_POW2 = 0x00000002, // texture sides must be powers of two
};

enum : uint32_t
{
    D3DPTFILTERCAPS_MINFANISOTROPIC = 0x00000400,
    D3DPTFILTERCAPS_MAGFANISOTROPIC = 0x04000000,
};

enum : uint32_t
{
    D3DPRESENT_INTERVAL_DEFAULT = 0,
    D3DPRESENT_INTERVAL_ONE = 1,
    // OnReset asks for a swap interval of 1 only for INTERVAL_ONE. DEFAULT and IMMEDIATE both give
    // 0.
    D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u,
};

enum : uint32_t
{
    D3DSWAPEFFECT_DISCARD = 1,
};

enum : uint32_t
{
    D3DGETDATA_FLUSH = 1,
};

// ApplyLighting passes &Diffuse.r and the like to GL as four floats. This relies on r, g, b and a
// lying next to each other in that order.
struct D3DCOLORVALUE
{
    float r = 0, g = 0, b = 0, a = 0;
};

struct D3DVECTOR
{
    float x = 0, y = 0, z = 0;
};

// With the default MaxZ of 1, depth covers 0 to 1 unless the owner narrows it.
struct D3DVIEWPORT9
{
    uint32_t X = 0;
    uint32_t Y = 0;
    uint32_t Width = 0;
    uint32_t Height = 0;
    float MinZ = 0.0f;
    float MaxZ = 1.0f;
};

struct GpuRect
{
    // ToGlRect and OnClear take right - left and bottom - top as the sizes, so right and bottom
    // lie one past the last pixel.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct D3DLIGHT9
{
    uint32_t Type = D3DLIGHT_POINT;
    D3DCOLORVALUE Diffuse, Specular, Ambient;
    D3DVECTOR Position, Direction;
    float Range = 0, Falloff = 0, Attenuation0 = 0, Attenuation1 = 0, Attenuation2 = 0, Theta = 0, Phi = 0;
};

struct D3DDISPLAYMODE
{
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t RefreshRate = 0;
    uint32_t Format = D3DFMT_UNKNOWN;
};

struct D3DMATERIAL9
{
    D3DCOLORVALUE Diffuse, Ambient, Specular, Emissive;
    float Power = 0;
};

// A 4x4 matrix in row-vector form (translation in the fourth row), rows stored one after the other.
struct GpuMatrix
{
    // By default the matrix is the identity.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// What the device can do; only the fields the engine asks about.
struct D3DCAPS9
{
    // Every cap starts at 0, so a device reports only what it fills in.
    uint32_t TextureCaps = 0;
    uint32_t TextureFilterCaps = 0;
    uint32_t MaxVertexBlendMatrices = 0;
    uint32_t MaxVertexBlendMatrixIndex = 0;
    uint32_t MaxTextureWidth = 0;
    uint32_t MaxTextureHeight = 0;
    uint32_t MaxSimultaneousTextures = 0;
    uint32_t MaxActiveLights = 0;
};

struct D3DPRESENT_PARAMETERS
{
    // OnReset rejects a back buffer whose width or height is 0. ToGlRect falls back to a scale of
    // 1 for a zero size.
    uint32_t BackBufferWidth = 0;
    uint32_t BackBufferHeight = 0;
    uint32_t BackBufferFormat = D3DFMT_UNKNOWN;
    uint32_t BackBufferCount = 0;
    uint32_t MultiSampleType = 0;
    uint32_t SwapEffect = D3DSWAPEFFECT_DISCARD;
    bool Windowed = true;
    bool EnableAutoDepthStencil = false;
    uint32_t AutoDepthStencilFormat = D3DFMT_UNKNOWN;
    uint32_t Flags = 0;
    uint32_t FullScreen_RefreshRateInHz = 0;
    uint32_t PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
};
