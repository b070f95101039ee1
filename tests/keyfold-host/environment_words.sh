# Sourced by the end-to-end scripts whose sessions take the form
# [ENV... --] [ARGUMENT...]: the words before a "--" are the session's
# environment, for env(1), and the rest are its program's arguments. A
# session without "--" has no environment words, so its arguments may
# start with NAME=VALUE.
#
# split_environment WORD...: sets the arrays `environment` and `arguments`,
# which the caller declares local so that they stay its own.
split_environment() {
  environment=()
  if [[ " $* " == *" -- "* ]]; then
    while [ "$1" != -- ]; do
      environment+=("$1")
      shift
    done
    shift
  fi
  arguments=("$@")
}
