#include "context.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>

namespace obrivo {

AppContext build_context(const ResourceTable& resources, std::span<const std::uint8_t> icon) {
  AppContext ctx;
  ctx.window.url = start_url();
  if (!resources.find("/index.html")) throw std::runtime_error("the resource table has no /index.html");
  ctx.resources = &resources;
  if (icon.size() != kWindowIconBytes) throw std::runtime_error("the window icon is not 32 x 32 RGBA");
  ctx.window_icon = icon;
  ctx.allow_list = main_window_allow_list();
  return ctx;
}

namespace {

struct Job {
  std::optional<AppContext> result;
  std::string error;
};

void* run_job(void* arg) {
  auto* job = static_cast<Job*>(arg);
  pthread_setname_np(pthread_self(), kContextThreadName);
  try {
    job->result = build_context(builtin_resources(), builtin_window_icon());
  } catch (const std::exception& e) {
    job->error = e.what();
  } catch (...) {
    job->error = "unknown failure";
  }
  return nullptr;
}

}  // namespace

std::optional<AppContext> build_context_on_thread(std::string* error) {
  Job job;
  pthread_attr_t attr;
  pthread_t thread;
  if (pthread_attr_init(&attr) != 0 || pthread_attr_setstacksize(&attr, kContextStackBytes) != 0 ||
      pthread_create(&thread, &attr, run_job, &job) != 0) {
    std::fputs("unable to create thread with 8MiB stack\n", stderr);
    std::abort();
  }
  pthread_attr_destroy(&attr);
  pthread_join(thread, nullptr);
  if (!job.result && error) *error = job.error;
  return std::move(job.result);
}

}  // namespace obrivo
