/*
 * Implements the render device on an SDL-made OpenGL compatibility context, drawing through the
 * fixed-function pipeline. The On* overrides from cRenderDevice either apply a state to GL at once
 * or only set dirty flags. OnDraw then applies the dirty samplers, texture stages, projection,
 * lights and model-view before it binds the vertex arrays and draws 16-bit indices. Buffers and
 * textures wrap the base CPU-copy classes and upload when a writable lock ends, and a
 * render-target texture owns a framebuffer with a depth-stencil renderbuffer. Direct3D's top-down
 * pixel rows and depth range are turned into GL's by ToGlRect and the matrix built in
 * ApplyProjection.
 */
#include "platform/gpu/cOpenGLDevice.h"

#include <SDL2/SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

// Entry points beyond OpenGL 1.1, loaded from the context.
struct cGlFunctions
{
    // Load fills every slot. They are used only after Create has checked that Load returned true.
    PFNGLACTIVETEXTUREPROC ActiveTexture;
    void(APIENTRY* ClientActiveTexture)(GLenum);
    PFNGLGENBUFFERSPROC GenBuffers;
    PFNGLDELETEBUFFERSPROC DeleteBuffers;
    PFNGLBINDBUFFERPROC BindBuffer;
    PFNGLBUFFERDATAPROC BufferData;
    PFNGLBUFFERSUBDATAPROC BufferSubData;
    PFNGLBLENDFUNCSEPARATEPROC BlendFuncSeparate;
    PFNGLBLENDEQUATIONSEPARATEPROC BlendEquationSeparate;
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus;
    PFNGLFENCESYNCPROC FenceSync;
    PFNGLCLIENTWAITSYNCPROC ClientWaitSync;
    PFNGLDELETESYNCPROC DeleteSync;
    PFNGLGENSAMPLERSPROC GenSamplers;
    PFNGLDELETESAMPLERSPROC DeleteSamplers;
    PFNGLBINDSAMPLERPROC BindSampler;
    PFNGLSAMPLERPARAMETERIPROC SamplerParameteri;
    PFNGLSAMPLERPARAMETERFPROC SamplerParameterf;
    PFNGLCOMPRESSEDTEXIMAGE2DPROC CompressedTexImage2D;
    PFNGLGETCOMPRESSEDTEXIMAGEPROC GetCompressedTexImage;

    // False (with the missing name) when the context lacks one of them.
    bool Load(std::string* missing)
    {
        struct Entry
        {
            void** slot;
            const char* name;
        };
        // Each entry ties a slot to its GL name. All of them are required: the first name the
        // context cannot give ends the load.
        const Entry entries[] = {
            {reinterpret_cast<void**>(&ActiveTexture), "glActiveTexture"},
            {reinterpret_cast<void**>(&ClientActiveTexture), "glClientActiveTexture"},
            {reinterpret_cast<void**>(&GenBuffers), "glGenBuffers"},
            {reinterpret_cast<void**>(&DeleteBuffers), "glDeleteBuffers"},
            {reinterpret_cast<void**>(&BindBuffer), "glBindBuffer"},
            {reinterpret_cast<void**>(&BufferData), "glBufferData"},
            {reinterpret_cast<void**>(&BufferSubData), "glBufferSubData"},
            {reinterpret_cast<void**>(&BlendFuncSeparate), "glBlendFuncSeparate"},
            {reinterpret_cast<void**>(&BlendEquationSeparate), "glBlendEquationSeparate"},
            {reinterpret_cast<void**>(&GenFramebuffers), "glGenFramebuffers"},
            {reinterpret_cast<void**>(&DeleteFramebuffers), "glDeleteFramebuffers"},
            {reinterpret_cast<void**>(&BindFramebuffer), "glBindFramebuffer"},
            {reinterpret_cast<void**>(&FramebufferTexture2D), "glFramebufferTexture2D"},
            {reinterpret_cast<void**>(&GenRenderbuffers), "glGenRenderbuffers"},
            {reinterpret_cast<void**>(&DeleteRenderbuffers), "glDeleteRenderbuffers"},
            {reinterpret_cast<void**>(&BindRenderbuffer), "glBindRenderbuffer"},
            {reinterpret_cast<void**>(&RenderbufferStorage), "glRenderbufferStorage"},
            {reinterpret_cast<void**>(&FramebufferRenderbuffer), "glFramebufferRenderbuffer"},
            {reinterpret_cast<void**>(&CheckFramebufferStatus), "glCheckFramebufferStatus"},
            {reinterpret_cast<void**>(&FenceSync), "glFenceSync"},
            {reinterpret_cast<void**>(&ClientWaitSync), "glClientWaitSync"},
            {reinterpret_cast<void**>(&DeleteSync), "glDeleteSync"},
            {reinterpret_cast<void**>(&GenSamplers), "glGenSamplers"},
            {reinterpret_cast<void**>(&DeleteSamplers), "glDeleteSamplers"},
            {reinterpret_cast<void**>(&BindSampler), "glBindSampler"},
            {reinterpret_cast<void**>(&SamplerParameteri), "glSamplerParameteri"},
            {reinterpret_cast<void**>(&SamplerParameterf), "glSamplerParameterf"},
            {reinterpret_cast<void**>(&CompressedTexImage2D), "glCompressedTexImage2D"},
            {reinterpret_cast<void**>(&GetCompressedTexImage), "glGetCompressedTexImage"},
        };
        for (const Entry& e : entries)
        {
            *e.slot = SDL_GL_GetProcAddress(e.name);
            // Slots filled before the failing name keep their values. Create then drops the whole
            // table along with the context.
            if (!*e.slot)
            {
                *missing = e.name;
                return false;
            }
        }
        return true;
    }
};

namespace
{
// Row-major product out = a x b. out is written while a and b are still being read, so it must be
// a separate array.
void Multiply(const float* a, const float* b, float* out)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[i * 4 + k] * b[k * 4 + j];
            out[i * 4 + j] = s;
        }
}

// Splits 0xAARRGGBB into r, g, b, a from 0 to 1. For example, 0x80FF0000 gives 1, 0, 0 and 128/255
// (about 0.502).
void ColorToFloats(D3DCOLOR c, float* out)
{
    out[0] = float((c >> 16) & 0xff) / 255.0f;
    out[1] = float((c >> 8) & 0xff) / 255.0f;
    out[2] = float(c & 0xff) / 255.0f;
    out[3] = float(c >> 24) / 255.0f;
}

GLenum CompareFunc(uint32_t cmp)
{
    // For example, D3DCMP_LESSEQUAL (4) gives GL_NEVER + 3, which is GL_LEQUAL. A value outside 1
    // to 8 gives GL_ALWAYS.
    return cmp >= D3DCMP_NEVER && cmp <= D3DCMP_ALWAYS ? GLenum(GL_NEVER + (cmp - D3DCMP_NEVER)) : GL_ALWAYS;
}

GLenum BlendFactor(uint32_t f)
{
    switch (f)
    {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR: return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    // Any unknown factor gives GL_ONE.
    default: return GL_ONE;
    }
}

GLenum BlendEquation(uint32_t op)
{
    switch (op)
    {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    // ADD and any unknown operation give GL_FUNC_ADD.
    default: return GL_FUNC_ADD;
    }
}

GLenum AddressMode(uint32_t mode)
{
    switch (mode)
    {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    // WRAP and any unknown mode repeat.
    default: return GL_REPEAT;
    }
}

GLenum PrimitiveMode(uint32_t type)
{
    switch (type)
    {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    // TRIANGLELIST and any unknown type draw triangles.
    default: return GL_TRIANGLES;
    }
}

// One combiner argument: where it comes from and which part of it is used.
void CombinerArg(uint32_t arg, bool alpha, GLenum* source, GLenum* operand)
{
    // CURRENT and TEMP both read the previous stage's result. Diffuse, specular and any other
    // source read the primary (vertex or lit) colour.
    switch (arg & D3DTA_SELECTMASK)
    {
    case D3DTA_TEXTURE: *source = GL_TEXTURE; break;
    case D3DTA_TFACTOR: *source = GL_CONSTANT; break;
    case D3DTA_CURRENT:
    case D3DTA_TEMP: *source = GL_PREVIOUS; break;
    default: *source = GL_PRIMARY_COLOR; break; // diffuse, specular
    }
    const bool complement = (arg & D3DTA_COMPLEMENT) != 0;
    // The alpha half always reads alpha. ALPHAREPLICATE makes the colour half read it too, and
    // COMPLEMENT switches to the one-minus form.
    if (alpha || (arg & D3DTA_ALPHAREPLICATE))
        *operand = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    else
        *operand = complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// One half (colour or alpha) of a texture stage as a GL_COMBINE environment on the active unit.
void SetCombiner(bool alpha, uint32_t op, uint32_t arg1, uint32_t arg2)
{
    const GLenum combineName = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum srcName[3] = {GLenum(alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB), GLenum(alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB),
                               GLenum(alpha ? GL_SRC2_ALPHA : GL_SRC2_RGB)};
    const GLenum opName[3] = {GLenum(alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB),
                              GLenum(alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB),
                              GLenum(alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB)};
    GLenum combine = GL_MODULATE;
    float scale = 1.0f;
    // The third source is used only by the interpolating operations. Each of them puts its weight
    // source into args[2].
    uint32_t args[3] = {arg1, arg2, D3DTA_CURRENT};
    bool third = false;
    switch (op)
    {
    // GL_REPLACE reads only source 0, so SELECTARG2 moves arg2 into that slot.
    case D3DTOP_SELECTARG1: combine = GL_REPLACE; break;
    case D3DTOP_SELECTARG2: combine = GL_REPLACE; args[0] = arg2; break;
    case D3DTOP_MODULATE2X: scale = 2.0f; break;
    case D3DTOP_MODULATE4X: scale = 4.0f; break;
    case D3DTOP_ADD:
    // ADDSMOOTH is drawn as a plain add.
    case D3DTOP_ADDSMOOTH: combine = GL_ADD; break;
    case D3DTOP_ADDSIGNED: combine = GL_ADD_SIGNED; break;
    case D3DTOP_ADDSIGNED2X: combine = GL_ADD_SIGNED; scale = 2.0f; break;
    case D3DTOP_SUBTRACT: combine = GL_SUBTRACT; break;
    // GL_INTERPOLATE gives arg0 * s2 + arg1 * (1 - s2). Setting third makes CombinerArg read s2 as
    // alpha even in the colour half, so the blend is weighted by that source's alpha.
    case D3DTOP_BLENDDIFFUSEALPHA: combine = GL_INTERPOLATE; args[2] = D3DTA_DIFFUSE; third = true; break;
    case D3DTOP_BLENDTEXTUREALPHA: combine = GL_INTERPOLATE; args[2] = D3DTA_TEXTURE; third = true; break;
    case D3DTOP_BLENDFACTORALPHA: combine = GL_INTERPOLATE; args[2] = D3DTA_TFACTOR; third = true; break;
    case D3DTOP_BLENDCURRENTALPHA: combine = GL_INTERPOLATE; args[2] = D3DTA_CURRENT; third = true; break;
    // DOT3 fills all four channels from the colour half, so the alpha half only passes arg1
    // through.
    case D3DTOP_DOTPRODUCT3: combine = alpha ? GL_REPLACE : GL_DOT3_RGBA; break;
    // A disabled half passes the previous stage's result through unchanged.
    case D3DTOP_DISABLE: combine = GL_REPLACE; args[0] = D3DTA_CURRENT; break;
    // MODULATE, and any operation not listed, multiplies arg1 by arg2.
    default: break; // modulate
    }
    glTexEnvi(GL_TEXTURE_ENV, combineName, GLint(combine));
    for (int i = 0; i < 3; ++i)
    {
        GLenum source, operand;
        CombinerArg(args[i], alpha || (third && i == 2), &source, &operand);
        glTexEnvi(GL_TEXTURE_ENV, srcName[i], GLint(source));
        glTexEnvi(GL_TEXTURE_ENV, opName[i], GLint(operand));
    }
    // The scale gives the 2x and 4x forms. For example, MODULATE2X with both arguments at 0.5
    // gives 0.25 * 2 = 0.5.
    glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, scale);
}

// A GL buffer object behind a vertex or index buffer; kTarget is where it binds. The CPU copy stays the source:
// written ranges are sent on unlock, a discarding lock re-sends the whole buffer.
template <class Base, GLenum kTarget>
class cGlBuffer : public Base
{
public:
    // args are the base's arguments after the device (size, usage, [fvf,] pool).
    template <class... Args>
    cGlBuffer(cOpenGLDevice* device, Args... args) : Base(device, args...), m_gl(&device->Gl())
    {
        // The GL store is made at once from the zeroed CPU copy, with a dynamic or static hint
        // taken from the usage.
        m_gl->GenBuffers(1, &m_name);
        m_gl->BindBuffer(kTarget, m_name);
        m_gl->BufferData(kTarget, this->GetSize(), this->GetBytes(),
                         (this->GetUsage() & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    }
    ~cGlBuffer() override
    {
        // With no device, no GL call is made, so the GL name is left as it is.
        if (this->GetDevice())
            m_gl->DeleteBuffers(1, &m_name);
    }
    GLuint Name() const { return m_name; }

private:
    void OnWritten(uint32_t offset, uint32_t size, bool discard) override
    {
        if (!this->GetDevice())
            return;
        m_gl->BindBuffer(kTarget, m_name);
        // A discard sends the whole CPU copy again, not just the locked range, so the GL store is
        // always replaced as a whole.
        if (discard)
            m_gl->BufferData(kTarget, this->GetSize(), this->GetBytes(), GL_DYNAMIC_DRAW);
        else
            m_gl->BufferSubData(kTarget, offset, size, this->GetBytes() + offset);
    }

    const cGlFunctions* m_gl;
    GLuint m_name = 0;
};

using cGlVertexBuffer = cGlBuffer<cGpuVertexBuffer, GL_ARRAY_BUFFER>;
using cGlIndexBuffer = cGlBuffer<cGpuIndexBuffer, GL_ELEMENT_ARRAY_BUFFER>;

// How a Direct3D pixel layout reads as OpenGL client pixels.
struct cGlPixelLayout
{
    GLint internal;
    GLenum format;
    GLenum type;
};

cGlPixelLayout PixelLayout(uint32_t format)
{
    switch (format)
    {
    // D3D's R8G8B8 is stored as B, G, R bytes, which GL reads as BGR.
    case D3DFMT_R8G8B8: return {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE};
    // Red in the top bits, as GL's 5_6_5 packs its first component.
    case D3DFMT_R5G6B5: return {GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    // Blue in the low bits, alpha on top: BGRA with the reversed packings.
    case D3DFMT_A1R5G5B5: return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case D3DFMT_A4R4G4B4: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    // A8R8G8B8, X8R8G8B8 and any other format read as B, G, R, A bytes, which is BGRA in unsigned
    // bytes.
    default: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
    }
}

// Direct3D's DXT1 keeps its 1-bit alpha, so it maps to the RGBA variant.
GLenum CompressedFormat(uint32_t format)
{
    switch (format)
    {
    case D3DFMT_DXT1: return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    case D3DFMT_DXT3: return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    case D3DFMT_DXT5: return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    // 0 means not compressed, and callers use the result as a true or false test.
    default: return 0;
    }
}

// The driver keeps its own copy of every texture, so the CPU pixels are let go of after each upload.
class cGlTexture : public cGpuTexture
{
public:
    cGlTexture(cOpenGLDevice* device, uint32_t width, uint32_t height, uint32_t usage, uint32_t format,
               uint32_t pool)
        : cGpuTexture(device, width, height, usage, format, pool), m_pOwner(device)
    {
        // The level's storage is made from the zeroed CPU copy, and the copy is then dropped, so
        // the first lock starts from zeros.
        glGenTextures(1, &m_name);
        Upload();
        ReleasePixels();
        if (!IsRenderTarget())
            return;
        const cGlFunctions& gl = device->Gl();
        gl.GenFramebuffers(1, &m_framebuffer);
        gl.GenRenderbuffers(1, &m_depth);
        gl.BindRenderbuffer(GL_RENDERBUFFER, m_depth);
        // The depth-stencil buffer matches the texture's size, so every render target has its own
        // depth buffer.
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(width), GLsizei(height));
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_name, 0);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        // An incomplete framebuffer makes MakeTexture set an error and return null. Textures that
        // are not render targets keep m_complete true.
        m_complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Put back whichever surface the device draws into.
        const auto* current = static_cast<const cGlTexture*>(device->GetRenderTarget());
        // Building the framebuffer rebound GL_FRAMEBUFFER, so the current target's framebuffer (or
        // 0 for the window) is bound again.
        gl.BindFramebuffer(GL_FRAMEBUFFER, current ? current->m_framebuffer : 0);
    }
    ~cGlTexture() override
    {
        if (!GetDevice())
            return;
        glDeleteTextures(1, &m_name);
        // Only render targets have a framebuffer and renderbuffer to delete.
        if (m_framebuffer)
        {
            m_pOwner->Gl().DeleteFramebuffers(1, &m_framebuffer);
            m_pOwner->Gl().DeleteRenderbuffers(1, &m_depth);
        }
    }
    GLuint Name() const { return m_name; }
    GLuint Framebuffer() const { return m_framebuffer; }
    bool ReadPixels(uint8_t* out) const override
    {
        if (!GetDevice())
            return false;
        // Binding on unit 0 replaces what ApplyStages bound there, which is why the stages are
        // marked dirty afterwards.
        m_pOwner->Gl().ActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_name);
        // With an alignment of 1, rows come back at the format's own pitch, with no padding. For
        // example, R8G8B8 at width 5 gives 15 bytes per row.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Compressed levels come back as the stored blocks, in the same layout GetLevelBytes
        // counts.
        if (CompressedFormat(GetFormat()))
            m_pOwner->Gl().GetCompressedTexImage(GL_TEXTURE_2D, 0, out);
        else
        {
            const cGlPixelLayout layout = PixelLayout(GetFormat());
            glGetTexImage(GL_TEXTURE_2D, 0, layout.format, layout.type, out);
        }
        m_pOwner->MarkStagesDirty();
        return true;
    }
    // R5G6B5 is asked for as GL_RGB5, which the driver may keep with five bits of green.
    bool GivesBackExactPixels() const override { return GetFormat() != D3DFMT_R5G6B5; }
    bool IsComplete() const { return m_complete; }

private:
    void Upload()
    {
        m_pOwner->Gl().ActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_name);
        // Rows are packed at the format's own pitch (R8G8B8 rows need not be a multiple of 4 bytes).
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const GLsizei w = GLsizei(GetWidth()), h = GLsizei(GetHeight());
        if (const GLenum compressed = CompressedFormat(GetFormat()))
        {
            // For example, DXT5 at 10 x 6 has a pitch of 48 and 2 block rows, so it sends 96
            // bytes.
            const GLsizei bytes = GLsizei(GetPitch() * RowsOf(GetFormat(), GetHeight()));
            m_pOwner->Gl().CompressedTexImage2D(GL_TEXTURE_2D, 0, compressed, w, h, 0, bytes, GetPixels());
        }
        else
        {
            const cGlPixelLayout layout = PixelLayout(GetFormat());
            glTexImage2D(GL_TEXTURE_2D, 0, layout.internal, w, h, 0, layout.format, layout.type, GetPixels());
        }
        // One level only: without this the texture would be incomplete for the default mipmapped filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        // glBindTexture on unit 0 changed that unit's binding, so ApplyStages must run again
        // before the next draw.
        m_pOwner->MarkStagesDirty();
    }
    void OnWritten() override
    {
        if (!GetDevice())
            return;
        // This must run before Upload. The internal format is RGBA8, which keeps the undefined
        // byte as alpha.
        if (GetFormat() == D3DFMT_X8R8G8B8)
            ForceOpaque();
        Upload();
        ReleasePixels();
    }
    // X8R8G8B8 leaves the alpha byte undefined; it reads as opaque.
    void ForceOpaque()
    {
        uint8_t* p = MutablePixels();
        // The pitch is width * 4 for this format, so every fourth byte from index 3 is an alpha
        // byte in B, G, R, A order. This sets all of them.
        for (size_t i = 3; i < size_t(GetPitch()) * GetHeight(); i += 4)
            p[i] = 0xff;
    }

    cOpenGLDevice* m_pOwner;
    GLuint m_name = 0;
    GLuint m_framebuffer = 0;
    GLuint m_depth = 0;
    bool m_complete = true;
};

class cGlQuery : public cGpuQuery
{
public:
    explicit cGlQuery(cOpenGLDevice* device) : cGpuQuery(device), m_gl(&device->Gl()) {}
    ~cGlQuery() override { Release(); }
    void Issue() override
    {
        // Issuing again first deletes the previous fence, so each query holds at most one.
        Release();
        if (GetDevice())
            m_sync = m_gl->FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
    HRESULT GetData(uint32_t flags) override
    {
        // A query that was never issued, or that has no device, reports done.
        if (!m_sync || !GetDevice())
            return S_OK;
        // A timeout of 0 only polls and never waits. With D3DGETDATA_FLUSH, pending commands are
        // flushed so the fence can signal.
        const GLenum r =
            m_gl->ClientWaitSync(m_sync, (flags & D3DGETDATA_FLUSH) ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, 0);
        // A failed wait counts as done, so a caller polling in a loop never spins forever.
        return r == GL_TIMEOUT_EXPIRED ? S_FALSE : S_OK;
    }

private:
    void Release()
    {
        // The fence is deleted only while a device is present. Either way the handle is cleared.
        if (m_sync && GetDevice())
            m_gl->DeleteSync(m_sync);
        m_sync = nullptr;
    }
    const cGlFunctions* m_gl;
    GLsync m_sync = nullptr;
};
} // namespace

std::unique_ptr<cOpenGLDevice> cOpenGLDevice::Create(SDL_Window* window, const D3DPRESENT_PARAMETERS& params,
                                                     std::string* errorText)
{
    // Every failure fills errorText and returns null.
    if (!window)
    {
        *errorText = "no window";
        return nullptr;
    }
    // The pixel format (depth buffer included) is the one the window was made with: asking for another here
    // would make a context that cannot be made current on it. SDL's defaults give a compatibility context with
    // a depth buffer, which is all the fixed-function pipeline needs.
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
    {
        *errorText = std::string("OpenGL context creation failed: ") + SDL_GetError();
        return nullptr;
    }
    auto gl = std::make_unique<cGlFunctions>();
    std::string missing;
    // The context is deleted before returning, so a failed load leaves nothing behind. The error
    // names the first function that is not there.
    if (!gl->Load(&missing))
    {
        SDL_GL_DeleteContext(context);
        *errorText = "OpenGL entry point missing: " + missing;
        return nullptr;
    }
    std::unique_ptr<cOpenGLDevice> device(new cOpenGLDevice(window, context, std::move(gl)));
    // The device now owns the context. If Reset fails, the unique_ptr destroys the device on
    // return, and its destructor deletes the context.
    const HRESULT hr = device->Reset(params);
    if (!GpuSucceeded(hr))
    {
        *errorText = device->GetErrorText();
        return nullptr;
    }
    return device;
}

cOpenGLDevice::cOpenGLDevice(SDL_Window* window, void* context, std::unique_ptr<cGlFunctions> gl)
    : m_pWindow(window), m_context(context), m_gl(std::move(gl))
{
    // Vertex blending is done in software: the caps offer no blend matrices.
    SetCaps(StandardCaps());
    // S3TC support decides whether the DXT formats can be made, as SupportsTextureFormat shows. A
    // null string counts as no support.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    m_s3tc = extensions && std::strstr(extensions, "GL_EXT_texture_compression_s3tc") != nullptr;

    // A 1 x 1 opaque white texture stands in for an empty stage in ApplyStages.
    const uint32_t white = 0xffffffffu;
    glGenTextures(1, &m_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // One sampler object is bound to each unit here, once. ApplySampler only changes their
    // parameters afterwards.
    m_gl->GenSamplers(GLsizei(kGpuStageCount), m_samplers);
    for (uint32_t unit = 0; unit < kGpuStageCount; ++unit)
    {
        m_gl->BindSampler(unit, m_samplers[unit]);
        m_samplerDirty[unit] = true;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    // m_gl is set by now, so OnStateRestored can push the current base states to GL.
    OnStateRestored();
}

cOpenGLDevice::~cOpenGLDevice()
{
    // The GL objects are deleted before the context itself.
    m_gl->DeleteSamplers(GLsizei(kGpuStageCount), m_samplers);
    glDeleteTextures(1, &m_whiteTexture);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
}

bool cOpenGLDevice::UseWindow(SDL_Window* window)
{
    // On failure the old window stays in use. On success the viewport and scissor are worked out
    // again, because ToGlRect reads the new window's drawable size.
    if (!window || SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(m_context)) != 0)
        return false;
    m_pWindow = window;
    OnViewport();
    OnScissor();
    return true;
}

std::unique_ptr<cGpuVertexBuffer> cOpenGLDevice::MakeVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                                                  uint32_t pool)
{
    return std::make_unique<cGlVertexBuffer>(this, length, usage, fvf, pool);
}

std::unique_ptr<cGpuIndexBuffer> cOpenGLDevice::MakeIndexBuffer(uint32_t length, uint32_t usage, uint32_t pool)
{
    return std::make_unique<cGlIndexBuffer>(this, length, usage, pool);
}

std::unique_ptr<cGpuTexture> cOpenGLDevice::MakeTexture(uint32_t width, uint32_t height, uint32_t usage,
                                                        uint32_t format, uint32_t pool)
{
    auto texture = std::make_unique<cGlTexture>(this, width, height, usage, format, pool);
    // The texture is destroyed when it goes out of scope here, and the caller gets null.
    if (!texture->IsComplete())
    {
        SetErrorText("render-target framebuffer incomplete");
        return nullptr;
    }
    return texture;
}

bool cOpenGLDevice::SupportsTextureFormat(uint32_t format) const
{
    // Block formats depend only on the S3TC extension, and all other formats are left to the base.
    if (cGpuTexture::IsBlockFormat(format))
        return m_s3tc;
    return cRenderDevice::SupportsTextureFormat(format);
}

std::unique_ptr<cGpuQuery> cOpenGLDevice::CreateEventQuery()
{
    return std::make_unique<cGlQuery>(this);
}

uint32_t cOpenGLDevice::GetAvailableTextureMem() const
{
    // A software renderer shares system memory; report what a mid-range card of the time had.
    return 512u << 20;
}

cOpenGLDevice::cPixelRect cOpenGLDevice::ToGlRect(int left, int top, int right, int bottom) const
{
    // When FlipsRows() holds, the rectangle is used unscaled and unflipped, because the projection
    // already turns the rows.
    if (FlipsRows())
        return {left, top, right - left, bottom - top};
    // The back buffer is stretched to the window's drawable, as Present would.
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(m_pWindow, &dw, &dh);
    const D3DPRESENT_PARAMETERS& p = GetPresentParameters();
    const double sx = p.BackBufferWidth ? double(dw) / p.BackBufferWidth : 1.0;
    const double sy = p.BackBufferHeight ? double(dh) / p.BackBufferHeight : 1.0;
    const int x0 = int(left * sx + 0.5), x1 = int(right * sx + 0.5);
    const int y0 = int(top * sy + 0.5), y1 = int(bottom * sy + 0.5);
    // For example, with an 800 x 600 back buffer in a 1600 x 1200 drawable, sx and sy are 2. The
    // rect (10, 20)-(110, 70) becomes x 20, width 200, height 100 and y = 1200 - 140 = 1060,
    // counted from the bottom.
    return {x0, dh - y1, x1 - x0, y1 - y0};
}

void cOpenGLDevice::OnStateRestored()
{
    if (!m_gl)
        return; // the base constructor runs this before the context exists
    // These states map straight onto GL switches or values. Blend and alpha test are then set from
    // several states at once.
    for (uint32_t state :
         {D3DRS_ZENABLE, D3DRS_ZWRITEENABLE, D3DRS_ZFUNC, D3DRS_ALPHABLENDENABLE, D3DRS_SCISSORTESTENABLE,
          D3DRS_LIGHTING, D3DRS_AMBIENT, D3DRS_FILLMODE, D3DRS_NORMALIZENORMALS, D3DRS_CULLMODE})
        OnRenderState(state, GetRenderState(state));
    ApplyBlend();
    ApplyAlphaTest();
    for (uint32_t unit = 0; unit < kGpuStageCount; ++unit)
        m_samplerDirty[unit] = true;
    m_stagesDirty = m_lightsDirty = m_projectionDirty = m_modelViewDirty = true;
    // The window's framebuffer is bound, and the viewport and scissor are worked out again for it.
    m_gl->BindFramebuffer(GL_FRAMEBUFFER, 0);
    OnViewport();
    OnScissor();
}

void cOpenGLDevice::OnRenderState(uint32_t state, uint32_t value)
{
    auto enable = [](GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); };
    switch (state)
    {
    case D3DRS_ZENABLE: enable(GL_DEPTH_TEST, value != 0); break;
    case D3DRS_ZWRITEENABLE: glDepthMask(value ? GL_TRUE : GL_FALSE); break;
    case D3DRS_ZFUNC: glDepthFunc(CompareFunc(value)); break;
    case D3DRS_ALPHABLENDENABLE: enable(GL_BLEND, value != 0); break;
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_BLENDOP:
    case D3DRS_SEPARATEALPHABLENDENABLE:
    case D3DRS_SRCBLENDALPHA:
    case D3DRS_DESTBLENDALPHA:
    case D3DRS_BLENDOPALPHA: ApplyBlend(); break;
    case D3DRS_ALPHATESTENABLE:
    case D3DRS_ALPHAREF:
    case D3DRS_ALPHAFUNC: ApplyAlphaTest(); break;
    case D3DRS_CULLMODE: ApplyCull(); break;
    case D3DRS_SCISSORTESTENABLE: enable(GL_SCISSOR_TEST, value != 0); break;
    case D3DRS_LIGHTING:
        enable(GL_LIGHTING, value != 0);
        m_lightsDirty = true;
        break;
    case D3DRS_AMBIENT:
    {
        float c[4];
        ColorToFloats(value, c);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
        break;
    }
    case D3DRS_NORMALIZENORMALS: enable(GL_NORMALIZE, value != 0); break;
    // 1 draws points, 2 draws lines, and any other value fills.
    case D3DRS_FILLMODE: glPolygonMode(GL_FRONT_AND_BACK, value == 1 ? GL_POINT : value == 2 ? GL_LINE : GL_FILL); break;
    // ApplyStages reads the texture factor as each unit's environment colour.
    case D3DRS_TEXTUREFACTOR: m_stagesDirty = true; break;
    case D3DRS_COLORVERTEX:
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_AMBIENTMATERIALSOURCE: m_lightsDirty = true; break;
    default: break; // vertex blending is done in software; fog and stencil are not used
    }
}

void cOpenGLDevice::ApplyBlend()
{
    // With separate alpha off, alpha blends with the same factors and operation as colour.
    const bool separate = GetRenderState(D3DRS_SEPARATEALPHABLENDENABLE) != 0;
    const uint32_t src = GetRenderState(D3DRS_SRCBLEND), dst = GetRenderState(D3DRS_DESTBLEND);
    const uint32_t op = GetRenderState(D3DRS_BLENDOP);
    const uint32_t srcA = separate ? GetRenderState(D3DRS_SRCBLENDALPHA) : src;
    const uint32_t dstA = separate ? GetRenderState(D3DRS_DESTBLENDALPHA) : dst;
    const uint32_t opA = separate ? GetRenderState(D3DRS_BLENDOPALPHA) : op;
    m_gl->BlendFuncSeparate(BlendFactor(src), BlendFactor(dst), BlendFactor(srcA), BlendFactor(dstA));
    m_gl->BlendEquationSeparate(BlendEquation(op), BlendEquation(opA));
}

void cOpenGLDevice::ApplyAlphaTest()
{
    GetRenderState(D3DRS_ALPHATESTENABLE) ? glEnable(GL_ALPHA_TEST) : glDisable(GL_ALPHA_TEST);
    // Only the low byte of ALPHAREF counts. For example, 128 gives 128/255, about 0.502.
    glAlphaFunc(CompareFunc(GetRenderState(D3DRS_ALPHAFUNC)), float(GetRenderState(D3DRS_ALPHAREF) & 0xff) / 255.0f);
}

void cOpenGLDevice::ApplyCull()
{
    const uint32_t mode = GetRenderState(D3DRS_CULLMODE);
    // NONE, and any value other than CW or CCW, turns culling off.
    if (mode != D3DCULL_CW && mode != D3DCULL_CCW)
    {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The culled winding is the one seen on screen; inside a render target rows run the other way.
    const bool cullCounterClockwise = mode == D3DCULL_CCW;
    // For CCW on the window, GL_CW is taken as front, so CCW triangles are back faces and get
    // culled. When rows are flipped, the winding on screen reverses, so the front face swaps.
    glFrontFace((cullCounterClockwise != FlipsRows()) ? GL_CW : GL_CCW);
}

void cOpenGLDevice::OnStageState(uint32_t /*stage*/, uint32_t type, uint32_t /*value*/)
{
    m_stagesDirty = true;
    // Texture matrices are loaded only while m_modelViewDirty is set, so changing these states
    // must set it.
    if (type == D3DTSS_TEXTURETRANSFORMFLAGS || type == D3DTSS_TEXCOORDINDEX)
        m_modelViewDirty = true;
}

void cOpenGLDevice::OnSamplerState(uint32_t sampler, uint32_t /*type*/, uint32_t /*value*/)
{
    // Only the first kGpuStageCount samplers have GL sampler objects. Higher numbers are ignored.
    if (sampler < kGpuStageCount)
        m_samplerDirty[sampler] = true;
}

void cOpenGLDevice::OnTransform(uint32_t slot)
{
    // World, view and texture slots all mark the model-view dirty, because the texture matrices
    // are loaded under the same flag.
    if (slot == D3DTS_PROJECTION)
        m_projectionDirty = true;
    else
        m_modelViewDirty = true;
    // Lights are placed through the view matrix, so a new view matrix means sending them again.
    if (slot == D3DTS_VIEW)
        m_lightsDirty = true;
}

void cOpenGLDevice::OnViewport()
{
    const D3DVIEWPORT9& vp = GetViewport();
    const cPixelRect r = ToGlRect(int(vp.X), int(vp.Y), int(vp.X + vp.Width), int(vp.Y + vp.Height));
    glViewport(r.x, r.y, r.w, r.h);
    glDepthRange(vp.MinZ, vp.MaxZ);
    // The half-pixel shift in ApplyProjection depends on the viewport size.
    m_projectionDirty = true;
}

void cOpenGLDevice::OnScissor()
{
    const GpuRect& s = GetScissorRect();
    // The max keeps the size from going negative: a scissor with right < left gives a width of 0.
    const cPixelRect r = ToGlRect(s.left, s.top, std::max(s.left, s.right), std::max(s.top, s.bottom));
    glScissor(r.x, r.y, r.w, r.h);
}

HRESULT cOpenGLDevice::OnRenderTarget()
{
    auto* target = static_cast<cGlTexture*>(GetRenderTarget());
    m_gl->BindFramebuffer(GL_FRAMEBUFFER, target ? target->Framebuffer() : 0);
    ApplyCull();
    OnScissor();
    m_projectionDirty = true;
    return S_OK;
}

void cOpenGLDevice::OnClear(uint32_t flags, D3DCOLOR color, float z, uint32_t stencil)
{
    // Direct3D clears the viewport (cut by the scissor rectangle when that test is on); GL clears what the
    // scissor lets through, so the scissor box is set to that area for the clear.
    const D3DVIEWPORT9& vp = GetViewport();
    int left = int(vp.X), top = int(vp.Y), right = int(vp.X + vp.Width), bottom = int(vp.Y + vp.Height);
    if (GetRenderState(D3DRS_SCISSORTESTENABLE))
    {
        const GpuRect& s = GetScissorRect();
        left = std::max(left, s.left);
        top = std::max(top, s.top);
        right = std::min(right, s.right);
        bottom = std::min(bottom, s.bottom);
        // An empty overlap clears nothing and touches no GL state.
        if (right <= left || bottom <= top)
            return;
    }
    const cPixelRect r = ToGlRect(left, top, right, bottom);
    // GL clears only through the scissor box, so the scissor test is forced on for the clear.
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.w, r.h);
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET)
    {
        float c[4];
        ColorToFloats(color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        // GL's write masks also limit a clear, so each cleared buffer's mask is opened first.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER)
    {
        glDepthMask(GL_TRUE);
        glClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL)
    {
        glStencilMask(0xff);
        glClearStencil(GLint(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    // Depth writes go back to the ZWRITEENABLE state, and the scissor test and box go back to what
    // the render states say.
    glDepthMask(GetRenderState(D3DRS_ZWRITEENABLE) ? GL_TRUE : GL_FALSE);
    if (!GetRenderState(D3DRS_SCISSORTESTENABLE))
        glDisable(GL_SCISSOR_TEST);
    OnScissor();
}

void cOpenGLDevice::ApplyProjection()
{
    // Direct3D -> GL clip space: shift by half a pixel (Direct3D samples pixel centres at whole coordinates),
    // flip rows inside render targets, and map depth 0..1 onto -1..1. Row-vector form: clip' = clip x F.
    // The shift is a hair under half a pixel: GL breaks ties on the edges of the flipped axis the other way
    // round, and a centre lying exactly on an edge must fall on Direct3D's side (top-left edges inclusive).
    const D3DVIEWPORT9& vp = GetViewport();
    // kShift is 0.9375. One pixel spans 2 / Width in clip space, so at Width 800, hx is 0.46875 of
    // a pixel.
    constexpr float kShift = 2.0f * (0.5f - 1.0f / 32.0f);
    const float hx = vp.Width ? kShift / float(vp.Width) : 0.0f;
    const float hy = vp.Height ? kShift / float(vp.Height) : 0.0f;
    const float flip = FlipsRows() ? -1.0f : 1.0f;
    // Row-vector correction matrix: x' = x + hx*w, y' = flip*y - flip*hy*w and z' = 2z - w. So
    // depth 0..w becomes -w..w.
    const float fix[16] = {1, 0, 0, 0, 0, flip, 0, 0, 0, 0, 2, 0, hx, -flip * hy, -1, 1};
    float projection[16];
    // The projection comes first and the correction after it, in row-vector order.
    Multiply(GetTransform(D3DTS_PROJECTION).m, fix, projection);
    glMatrixMode(GL_PROJECTION);
    // A row-vector matrix stored row by row is the column-vector matrix GL expects, stored column by column.
    glLoadMatrixf(projection);
    // Other code loads matrices assuming GL_MODELVIEW is the current mode, so it is put back.
    glMatrixMode(GL_MODELVIEW);
    m_projectionDirty = false;
}

void cOpenGLDevice::ApplyLighting(bool hasDiffuse)
{
    if (!GetRenderState(D3DRS_LIGHTING))
    {
        m_lightsDirty = true; // re-sent when lighting comes back on
        return;
    }
    glMatrixMode(GL_MODELVIEW);
    if (m_lightsDirty)
    {
        // Lights are given in world space; GL transforms them by the model-view matrix at the time of the call.
        glLoadMatrixf(GetTransform(D3DTS_VIEW).m);
        for (uint32_t i = 0; i < kGpuLightCount; ++i)
        {
            const GLenum id = GL_LIGHT0 + i;
            // Each slot is set on or off every time lights are sent, so a light switched off
            // earlier does not linger.
            if (!IsLightEnabled(i))
            {
                glDisable(id);
                continue;
            }
            const D3DLIGHT9& l = GetLight(i);
            glEnable(id);
            glLightfv(id, GL_DIFFUSE, &l.Diffuse.r);
            glLightfv(id, GL_SPECULAR, &l.Specular.r);
            glLightfv(id, GL_AMBIENT, &l.Ambient.r);
            if (l.Type == D3DLIGHT_DIRECTIONAL)
            {
                // w = 0 makes a directional light. GL wants the direction towards the light, which
                // is the negated D3D direction.
                const float toLight[4] = {-l.Direction.x, -l.Direction.y, -l.Direction.z, 0.0f};
                glLightfv(id, GL_POSITION, toLight);
                // A cutoff of 180 is GL's value for "not a spot light".
                glLightf(id, GL_SPOT_CUTOFF, 180.0f);
                continue;
            }
            const float position[4] = {l.Position.x, l.Position.y, l.Position.z, 1.0f};
            glLightfv(id, GL_POSITION, position);
            glLightf(id, GL_CONSTANT_ATTENUATION, l.Attenuation0);
            glLightf(id, GL_LINEAR_ATTENUATION, l.Attenuation1);
            glLightf(id, GL_QUADRATIC_ATTENUATION, l.Attenuation2);
            if (l.Type == D3DLIGHT_SPOT)
            {
                const float direction[3] = {l.Direction.x, l.Direction.y, l.Direction.z};
                glLightfv(id, GL_SPOT_DIRECTION, direction);
                // Half of Phi, in radians, turned into degrees with 57.29578 per radian and
                // clamped to GL's range of 0 to 90. For example, Phi = 1.0 gives a cutoff of about
                // 28.6.
                glLightf(id, GL_SPOT_CUTOFF, std::clamp(l.Phi * 0.5f * 57.29578f, 0.0f, 90.0f));
                // GL accepts spot exponents from 0 to 128 only.
                glLightf(id, GL_SPOT_EXPONENT, std::clamp(l.Falloff, 0.0f, 128.0f));
            }
            else
            {
                glLightf(id, GL_SPOT_CUTOFF, 180.0f);
            }
        }
        m_modelViewDirty = true;
        m_lightsDirty = false;
    }
    const D3DMATERIAL9& m = GetMaterial();
    // The material is sent on every draw. Colour material is turned on again only when the vertex
    // colour drives diffuse, otherwise a vertex colour would overwrite the material.
    glDisable(GL_COLOR_MATERIAL);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m.Diffuse.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m.Ambient.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &m.Specular.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m.Emissive.r);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.Power, 0.0f, 128.0f));
    // For example, with COLORVERTEX on and both the diffuse and ambient sources set to COLOR1, the
    // vertex colour drives both, through GL_AMBIENT_AND_DIFFUSE.
    if (hasDiffuse && GetRenderState(D3DRS_COLORVERTEX) &&
        GetRenderState(D3DRS_DIFFUSEMATERIALSOURCE) == D3DMCS_COLOR1)
    {
        glColorMaterial(GL_FRONT_AND_BACK,
                        GetRenderState(D3DRS_AMBIENTMATERIALSOURCE) == D3DMCS_COLOR1 ? GL_AMBIENT_AND_DIFFUSE
                                                                                    : GL_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
    }
}

void cOpenGLDevice::ApplySampler(uint32_t unit)
{
    const GLuint s = m_samplers[unit];
    m_gl->SamplerParameteri(s, GL_TEXTURE_WRAP_S, GLint(AddressMode(GetSamplerState(unit, D3DSAMP_ADDRESSU))));
    m_gl->SamplerParameteri(s, GL_TEXTURE_WRAP_T, GLint(AddressMode(GetSamplerState(unit, D3DSAMP_ADDRESSV))));
    // One level per texture: the mip filter has nothing to choose from.
    const uint32_t minFilter = GetSamplerState(unit, D3DSAMP_MINFILTER);
    const uint32_t magFilter = GetSamplerState(unit, D3DSAMP_MAGFILTER);
    // LINEAR and ANISOTROPIC filter linearly, while NONE and POINT use nearest. The mip filter is
    // never read.
    m_gl->SamplerParameteri(s, GL_TEXTURE_MIN_FILTER, minFilter >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    m_gl->SamplerParameteri(s, GL_TEXTURE_MAG_FILTER, magFilter >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    m_samplerDirty[unit] = false;
}

void cOpenGLDevice::ApplyStages()
{
    float factor[4];
    ColorToFloats(GetRenderState(D3DRS_TEXTUREFACTOR), factor);
    bool disabled = false;
    m_enabledUnits = 0;
    for (uint32_t unit = 0; unit < kGpuStageCount; ++unit)
    {
        m_gl->ActiveTexture(GL_TEXTURE0 + unit);
        // Once a stage's colour operation is DISABLE, it and every later stage are off.
        // m_enabledUnits counts only the stages in front of it.
        disabled = disabled || GetTextureStageState(unit, D3DTSS_COLOROP) == D3DTOP_DISABLE;
        if (disabled)
        {
            glDisable(GL_TEXTURE_2D);
            continue;
        }
        ++m_enabledUnits;
        // An empty stage reads as opaque white, as Direct3D's fixed function does.
        auto* texture = static_cast<cGlTexture*>(GetTexture(unit));
        glBindTexture(GL_TEXTURE_2D, texture ? texture->Name() : m_whiteTexture);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        // The texture factor becomes the unit's environment colour, which is what GL_CONSTANT
        // reads for D3DTA_TFACTOR.
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
        SetCombiner(false, GetTextureStageState(unit, D3DTSS_COLOROP), GetTextureStageState(unit, D3DTSS_COLORARG1),
                    GetTextureStageState(unit, D3DTSS_COLORARG2));
        SetCombiner(true, GetTextureStageState(unit, D3DTSS_ALPHAOP), GetTextureStageState(unit, D3DTSS_ALPHAARG1),
                    GetTextureStageState(unit, D3DTSS_ALPHAARG2));
    }
    // Unit 0 is left active, which is what Upload and ReadPixels bind on.
    m_gl->ActiveTexture(GL_TEXTURE0);
    m_stagesDirty = false;
}

void cOpenGLDevice::ApplyTextureMatrix(uint32_t unit, int components)
{
    m_gl->ActiveTexture(GL_TEXTURE0 + unit);
    glMatrixMode(GL_TEXTURE);
    // Only the low byte (the count) is read. A count of 0 loads the identity.
    const uint32_t flags = GetTextureStageState(unit, D3DTSS_TEXTURETRANSFORMFLAGS) & 0xff;
    const float* m = GetTransform(D3DTS_TEXTURE0 + unit).m;
    if (flags == D3DTTFF_DISABLE)
    {
        glLoadIdentity();
    }
    else if (components == 2)
    {
        // Direct3D feeds two-component coordinates as (u, v, 1), GL as (s, t, 0, 1): the third row of the
        // matrix carries the translation, so it moves into the fourth.
        const float two[16] = {m[0], m[1], 0, 0, m[4], m[5], 0, 0, 0, 0, 0, 0, m[8], m[9], 0, 1};
        glLoadMatrixf(two);
    }
    else
    {
        glLoadMatrixf(m);
    }
    glMatrixMode(GL_MODELVIEW);
}

void cOpenGLDevice::BindVertexArrays(const cVertexLayout& layout, int32_t baseVertex)
{
    auto* stream = static_cast<cGlVertexBuffer*>(GetStreamSource());
    m_gl->BindBuffer(GL_ARRAY_BUFFER, stream->Name());
    const GLsizei stride = GLsizei(StreamStride());
    // This is a byte offset into the bound buffer, and GL takes it in place of a pointer. For
    // example, with StreamOffset 0, baseVertex 10 and stride 36, the arrays start at byte 360.
    const uintptr_t base = StreamOffset() + uintptr_t(baseVertex) * StreamStride();
    auto at = [base](int offset) { return reinterpret_cast<const void*>(base + uintptr_t(offset)); };

    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(layout.positionComponents == 4 ? 4 : 3, GL_FLOAT, stride, at(layout.position));
    if (layout.normal >= 0)
    {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, at(layout.normal));
    }
    else
    {
        glDisableClientState(GL_NORMAL_ARRAY);
        // Without a normal array, GL's current normal is set to zero.
        glNormal3f(0, 0, 0);
    }
    if (layout.diffuse >= 0)
    {
        glEnableClientState(GL_COLOR_ARRAY);
        // A size of GL_BGRA reads each D3DCOLOR's B, G, R, A bytes in the right order.
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, at(layout.diffuse));
    }
    else
    {
        // A vertex without a colour is opaque white.
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1, 1, 1, 1);
    }
    for (uint32_t unit = 0; unit < kGpuStageCount; ++unit)
    {
        m_gl->ClientActiveTexture(GL_TEXTURE0 + unit);
        const int set = int(GetTextureStageState(unit, D3DTSS_TEXCOORDINDEX) & 0xffff);
        // Units past the enabled stages, and sets the vertex lacks, get no coordinate array.
        if (int(unit) >= m_enabledUnits || set >= layout.texCount || layout.texOffset[set] < 0)
        {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            continue;
        }
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(layout.texComponents[set], GL_FLOAT, stride, at(layout.texOffset[set]));
        // This has to run before OnDraw clears m_modelViewDirty. Otherwise texture matrices would
        // never be loaded again.
        if (m_modelViewDirty)
            ApplyTextureMatrix(unit, layout.texComponents[set]);
    }
    m_gl->ClientActiveTexture(GL_TEXTURE0);
}

void cOpenGLDevice::OnDraw(uint32_t type, int32_t baseVertex, uint32_t startIndex, uint32_t indexCount)
{
    const cVertexLayout layout = CurrentLayout();
    // This draw takes only untransformed positions. Anything else sets error text and draws
    // nothing.
    if (layout.position < 0 || layout.pretransformed)
    {
        SetErrorText("vertex format without an untransformed position");
        return;
    }
    for (uint32_t unit = 0; unit < kGpuStageCount; ++unit)
        if (m_samplerDirty[unit])
            ApplySampler(unit);
    if (m_stagesDirty)
        ApplyStages();
    if (m_projectionDirty)
        ApplyProjection();
    // ApplyLighting may load the view matrix and set m_modelViewDirty, so it must come before the
    // world * view load below.
    ApplyLighting(layout.diffuse >= 0);
    BindVertexArrays(layout, baseVertex);
    if (m_modelViewDirty)
    {
        float worldView[16];
        // In row-vector form, world * view is the model-view matrix, and it loads as-is, as in
        // ApplyProjection.
        Multiply(GetTransform(D3DTS_WORLD).m, GetTransform(D3DTS_VIEW).m, worldView);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(worldView);
        m_modelViewDirty = false;
    }
    m_gl->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<cGlIndexBuffer*>(GetIndices())->Name());
    // Indices are 16-bit, so the start is startIndex * 2 bytes into the bound index buffer. For
    // example, 30 gives 60.
    glDrawElements(PrimitiveMode(type), GLsizei(indexCount), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(uintptr_t(startIndex) * 2));
}

HRESULT cOpenGLDevice::OnPresent()
{
    SDL_GL_SwapWindow(m_pWindow);
    return S_OK;
}

HRESULT cOpenGLDevice::OnReset(const D3DPRESENT_PARAMETERS& params)
{
    if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0)
    {
        SetErrorText("back buffer of zero size");
        return D3DERR_INVALIDCALL;
    }
    // Only INTERVAL_ONE turns on vsync. DEFAULT and IMMEDIATE both turn it off.
    SDL_GL_SetSwapInterval(params.PresentationInterval == D3DPRESENT_INTERVAL_ONE ? 1 : 0);
    return S_OK;
}

std::vector<uint32_t> cOpenGLDevice::ReadPixels(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    // The result is always width * height words and starts zeroed. An empty request returns it
    // without reading.
    std::vector<uint32_t> out(size_t(width) * height, 0);
    if (width == 0 || height == 0)
        return out;
    cPixelRect r = ToGlRect(int(x), int(y), int(x + width), int(y + height));
    // When the window shrinks the back buffer, a spot can map to less than one window pixel: read the window
    // pixel it falls in rather than nothing (GL rows run bottom-up, so that pixel lies one row below r.y).
    if (r.w < 1)
        r.w = 1;
    if (r.h < 1)
    {
        r.y -= 1;
        r.h = 1;
    }
    // The window pixels are read as B, G, R, A bytes and then sampled down to the requested size.
    std::vector<uint8_t> bgra(size_t(r.w) * r.h * 4);
    glReadPixels(r.x, r.y, r.w, r.h, GL_BGRA, GL_UNSIGNED_BYTE, bgra.data());
    for (uint32_t row = 0; row < height; ++row)
        for (uint32_t col = 0; col < width; ++col)
        {
            // Nearest source pixel when the window stretches the back buffer.
            const uint32_t sx = std::min<uint32_t>(uint32_t(r.w) - 1, col * uint32_t(r.w) / width);
            // Nearest sampling: with width 100 and r.w 200, column 10 reads source column 20,
            // clamped to the last column.
            uint32_t sy = std::min<uint32_t>(uint32_t(r.h) - 1, row * uint32_t(r.h) / height);
            if (!FlipsRows())
                sy = uint32_t(r.h) - 1 - sy;
            uint32_t v;
            // On a little-endian machine, the B, G, R, A bytes form 0xAARRGGBB, the same as
            // D3DCOLOR.
            std::memcpy(&v, &bgra[(size_t(sy) * r.w + sx) * 4], 4);
            out[size_t(row) * width + col] = v;
        }
    return out;
}
