// Who scales the picture to the window: the GPU through SDL's renderer, or our own code on the
// processor when the renderer is itself software and would do the same work far less cheaply.
#pragma once

#include <SDL.h>

#include <string_view>

namespace demo3 {

enum class PresentPath { automatic, software, gpu };

// DEMO3_PRESENT=software or gpu forces a path; unset or anything else leaves it to the renderer.
PresentPath present_path_from_environment();

// Whether the machine has a GPU render node to open (/dev/dri/renderD*). Without one, any OpenGL is
// software, and loading it only to find that out would cost tens of megabytes.
bool gpu_render_node_available();

// Whether the renderer draws on the processor: SDL's own software renderer, or OpenGL through a
// rasteriser such as Mesa's llvmpipe or softpipe.
bool renderer_draws_in_software(SDL_Renderer* renderer);

// Whether an OpenGL GL_RENDERER string names a software rasteriser.
bool is_software_gl_renderer(std::string_view name);

}  // namespace demo3
