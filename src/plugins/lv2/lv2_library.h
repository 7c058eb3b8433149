#pragma once
#include <lilv/lilv.h>
#include <suil/suil.h>

#include <string>

namespace vantor {

// The lilv and suil functions the LV2 host calls. The libraries (and serd, sord and sratom, which
// lilv brings) are opened by their versioned names when LV2 is first used, not at every start-up; a
// process without them runs on, with LV2 unavailable. lilv's instance calls (run, connect_port,
// activate, ...) are inline in its header and need no table.

#define VANTOR_LILV_FUNCTIONS(X) \
    X(file_uri_parse) X(free) X(instance_free) X(new_file_uri) X(new_string) X(new_uri) X(node_as_float) \
    X(node_as_string) X(node_as_uri) X(node_equals) X(node_free) X(node_is_float) X(node_is_int) X(nodes_begin) \
    X(nodes_free) X(nodes_get) X(nodes_get_first) X(nodes_is_end) X(nodes_next) X(nodes_size) \
    X(plugin_class_get_uri) X(plugin_get_author_name) X(plugin_get_bundle_uri) X(plugin_get_class) \
    X(plugin_get_name) X(plugin_get_num_ports) X(plugin_get_port_by_index) X(plugin_get_port_ranges_float) \
    X(plugin_get_related) X(plugin_get_required_features) X(plugin_get_uis) X(plugin_get_uri) X(plugin_instantiate) \
    X(plugins_begin) X(plugins_get) X(plugins_get_by_uri) X(plugins_is_end) X(plugins_next) X(port_get_name) \
    X(port_get_scale_points) X(port_get_symbol) X(port_get_value) X(port_has_property) X(port_is_a) \
    X(port_supports_event) X(scale_point_get_label) X(scale_point_get_value) X(scale_points_begin) \
    X(scale_points_free) X(scale_points_get) X(scale_points_is_end) X(scale_points_next) X(state_free) \
    X(state_get_num_properties) X(state_new_from_world) X(state_restore) X(ui_get_binary_uri) X(ui_get_bundle_uri) \
    X(ui_get_uri) X(ui_is_a) X(ui_is_supported) X(uis_begin) X(uis_free) X(uis_get) X(uis_is_end) X(uis_next) \
    X(world_ask) X(world_find_nodes) X(world_free) X(world_get) X(world_get_all_plugins) X(world_load_all) \
    X(world_load_bundle) X(world_load_plugin_classes) X(world_load_resource) X(world_load_specifications) \
    X(world_new) X(world_set_option)

#define VANTOR_SUIL_FUNCTIONS(X) \
    X(host_new) X(host_free) X(instance_new) X(instance_free) X(instance_get_widget) \
    X(instance_get_handle) X(instance_extension_data) X(instance_port_event) X(ui_supported)

#define VANTOR_LV2_MEMBER(prefix, name) decltype(&::prefix##name) name = nullptr;
#define VANTOR_LILV_MEMBER(name) VANTOR_LV2_MEMBER(lilv_, name)
#define VANTOR_SUIL_MEMBER(name) VANTOR_LV2_MEMBER(suil_, name)

struct LilvLibrary {
    VANTOR_LILV_FUNCTIONS(VANTOR_LILV_MEMBER)
};

struct SuilLibrary {
    VANTOR_SUIL_FUNCTIONS(VANTOR_SUIL_MEMBER)
};

#undef VANTOR_SUIL_MEMBER
#undef VANTOR_LILV_MEMBER
#undef VANTOR_LV2_MEMBER

// The functions, or null when the library cannot be opened (or lacks one of them). Opened by the
// first call (any thread). Code that holds a lilv object (a world, a plug-in) came from them and may
// use `lilvApi()` without the check; likewise `suilApi()` with a suil host.
const LilvLibrary* lilvLibrary();
const SuilLibrary* suilLibrary();
inline const LilvLibrary& lilvApi() { return *lilvLibrary(); }
inline const SuilLibrary& suilApi() { return *suilLibrary(); }
// Why LV2 is unavailable ("LV2 is unavailable: " and the loader's reason); empty when lilv opened.
std::string lv2UnavailableReason();

// LILV_FOREACH through the table.
#define VANTOR_LILV_FOREACH(kind, iter, collection)                         \
    for (LilvIter* iter = ::vantor::lilvApi().kind##_begin(collection);     \
         !::vantor::lilvApi().kind##_is_end(collection, iter);              \
         (iter) = ::vantor::lilvApi().kind##_next(collection, iter))

} // namespace vantor
