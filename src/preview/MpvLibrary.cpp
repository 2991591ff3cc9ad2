// SPDX-License-Identifier: GPL-2.0-or-later
// The program does not link libmpv: with everything it pulls in, loading it
// took longer than all the rest of the start. These functions, the part of
// libmpv's client API that the players call, load the library on the first
// mpv_create(), which a preview's start reaches, and hand each call on to it.
// Every other call needs the handle that mpv_create() returned, so it finds
// the library loaded.

#include <mpv/client.h>
#include <mpv/stream_cb.h>

#include <dlfcn.h>
#include <string>

namespace {

struct MpvApi {
    decltype(&::mpv_create) create = nullptr;
    decltype(&::mpv_initialize) initialize = nullptr;
    decltype(&::mpv_terminate_destroy) terminateDestroy = nullptr;
    decltype(&::mpv_free_node_contents) freeNodeContents = nullptr;
    decltype(&::mpv_set_option_string) setOptionString = nullptr;
    decltype(&::mpv_command) command = nullptr;
    decltype(&::mpv_command_ret) commandRet = nullptr;
    decltype(&::mpv_set_property_string) setPropertyString = nullptr;
    decltype(&::mpv_get_property) getProperty = nullptr;
    decltype(&::mpv_observe_property) observeProperty = nullptr;
    decltype(&::mpv_wait_event) waitEvent = nullptr;
    decltype(&::mpv_set_wakeup_callback) setWakeupCallback = nullptr;
    decltype(&::mpv_stream_cb_add_ro) streamCbAddRo = nullptr;
};

template <typename Function> bool resolve(void *library, const char *name, Function &into)
{
    into = reinterpret_cast<Function>(dlsym(library, name));
    return into != nullptr;
}

MpvApi load()
{
    // The library's major version is that of the client API it was built with.
    const std::string soname = "libmpv.so." + std::to_string(MPV_CLIENT_API_VERSION >> 16);
    void *library = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return {};
    MpvApi api;
    const bool complete = resolve(library, "mpv_create", api.create)
        && resolve(library, "mpv_initialize", api.initialize)
        && resolve(library, "mpv_terminate_destroy", api.terminateDestroy)
        && resolve(library, "mpv_free_node_contents", api.freeNodeContents)
        && resolve(library, "mpv_set_option_string", api.setOptionString)
        && resolve(library, "mpv_command", api.command) && resolve(library, "mpv_command_ret", api.commandRet)
        && resolve(library, "mpv_set_property_string", api.setPropertyString)
        && resolve(library, "mpv_get_property", api.getProperty)
        && resolve(library, "mpv_observe_property", api.observeProperty)
        && resolve(library, "mpv_wait_event", api.waitEvent)
        && resolve(library, "mpv_set_wakeup_callback", api.setWakeupCallback)
        && resolve(library, "mpv_stream_cb_add_ro", api.streamCbAddRo);
    // A library lacking part of the API is not used at all: mpv_create()
    // then fails as it would without libmpv, and no preview starts.
    return complete ? api : MpvApi{};
}

const MpvApi &mpv()
{
    static const MpvApi api = load();
    return api;
}

}  // namespace

extern "C" {

mpv_handle *mpv_create(void)
{
    return mpv().create ? mpv().create() : nullptr;
}

int mpv_initialize(mpv_handle *ctx)
{
    return mpv().initialize(ctx);
}

void mpv_terminate_destroy(mpv_handle *ctx)
{
    mpv().terminateDestroy(ctx);
}

void mpv_free_node_contents(mpv_node *node)
{
    mpv().freeNodeContents(node);
}

int mpv_set_option_string(mpv_handle *ctx, const char *name, const char *data)
{
    return mpv().setOptionString(ctx, name, data);
}

int mpv_command(mpv_handle *ctx, const char **args)
{
    return mpv().command(ctx, args);
}

int mpv_command_ret(mpv_handle *ctx, const char **args, mpv_node *result)
{
    return mpv().commandRet(ctx, args, result);
}

int mpv_set_property_string(mpv_handle *ctx, const char *name, const char *data)
{
    return mpv().setPropertyString(ctx, name, data);
}

int mpv_get_property(mpv_handle *ctx, const char *name, mpv_format format, void *data)
{
    return mpv().getProperty(ctx, name, format, data);
}

int mpv_observe_property(mpv_handle *ctx, uint64_t reply_userdata, const char *name, mpv_format format)
{
    return mpv().observeProperty(ctx, reply_userdata, name, format);
}

mpv_event *mpv_wait_event(mpv_handle *ctx, double timeout)
{
    return mpv().waitEvent(ctx, timeout);
}

void mpv_set_wakeup_callback(mpv_handle *ctx, void (*cb)(void *d), void *d)
{
    mpv().setWakeupCallback(ctx, cb, d);
}

int mpv_stream_cb_add_ro(mpv_handle *ctx, const char *protocol, void *user_data, mpv_stream_cb_open_ro_fn open_fn)
{
    return mpv().streamCbAddRo(ctx, protocol, user_data, open_fn);
}

}  // extern "C"
