# The two commands of the README: `make run` and `make test`. Both install what is missing
# first, so they work on a fresh Debian 12 machine: `make run` only what building and running
# the program need, `make test` the test and benchmark tools besides.
BUILD    ?= build
TYPE     ?= RelWithDebInfo
WERROR   ?= OFF
SANITIZE ?= OFF
JOBS     ?= 2
# Where `make run` keeps the session: beside its own copy of the program, outside the build
# folder, so that `make clean` never takes a night with it.
RUN      ?= run

CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) \
	    -DVESK_WERROR=$(WERROR) -DVESK_SANITIZE=$(SANITIZE)

.PHONY: deps deps-run configure build run test clean

deps:
	scripts/install-deps

deps-run:
	scripts/install-deps --run

configure: deps
	$(CONFIGURE)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: deps-run
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target vesk
	scripts/run-program $(BUILD)/vesk $(RUN)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
