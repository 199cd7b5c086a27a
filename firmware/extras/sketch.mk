# SPDX-License-Identifier: MIT
# Builds an example sketch with avr-gcc alone. The example's Makefile sets SKETCH (the .ino's name),
# GENERATED (what its dotwerk.ini writes), SOURCES (its own C files) and HEADERS (those its C files
# include from GENERATED), then includes this file: `make` converts the assets with dotwerk-cli build
# and builds $(BUILD)/$(SKETCH).elf and .hex; `make flash` writes it with avrdude.
DOTWERK_CLI ?= dotwerk-cli
BUILD ?= build
MCU ?= atmega328p
F_CPU ?= 16000000UL
PORT ?= /dev/ttyUSB0
# The library's feature switches, e.g. -DDW_FILES=0 -DDW_ROWS_LAYOUT=0; and the example's own defines.
DOTWERK_FLAGS ?=
EXAMPLE_FLAGS ?=

CC := avr-gcc
CXX := avr-g++
FLAGS := $(DOTWERK_FLAGS) $(EXAMPLE_FLAGS) -mmcu=$(MCU) -DF_CPU=$(F_CPU) -Os -Wall -Wextra -Werror \
         -ffunction-sections -fdata-sections -I. -I$(FIRMWARE)/src
CFLAGS := $(FLAGS) -std=c99
CXXFLAGS := $(FLAGS) -std=c++11 -fno-exceptions -fno-threadsafe-statics
LDFLAGS := -mmcu=$(MCU) -Wl,--gc-sections

ALL_SOURCES := $(SOURCES) $(filter %.c,$(GENERATED)) \
               $(addprefix $(FIRMWARE)/src/,dw_fb.c dw_text.c dw_picture.c dw_rgb.c)
OBJECTS := $(addprefix $(BUILD)/,$(notdir $(ALL_SOURCES:.c=.o))) $(BUILD)/$(SKETCH).o $(BUILD)/sketch_main.o

vpath %.c $(FIRMWARE)/src
vpath %.cpp $(FIRMWARE)/extras

all: $(BUILD)/$(SKETCH).hex
	avr-size $(BUILD)/$(SKETCH).elf

# One stamp for the whole set: only the outputs whose bytes change get a new time.
$(BUILD)/.assets: dotwerk.ini $(wildcard art/*)
	@mkdir -p $(BUILD)
	$(DOTWERK_CLI) build dotwerk.ini
	@touch $@
$(GENERATED): $(BUILD)/.assets ;

$(BUILD)/%.o: %.c $(FIRMWARE)/src/dotwerk.h $(HEADERS) | $(BUILD)/.assets
	$(CC) $(CFLAGS) -c $< -o $@
# The sketch is C++, as the Arduino IDE compiles it.
$(BUILD)/$(SKETCH).o: $(SKETCH).ino | $(BUILD)/.assets
	$(CXX) $(CXXFLAGS) -x c++ -c $< -o $@
$(BUILD)/sketch_main.o: sketch_main.cpp
	$(CXX) $(CXXFLAGS) -c $< -o $@

$(BUILD)/$(SKETCH).elf: $(OBJECTS)
	$(CC) $(LDFLAGS) $^ -o $@
$(BUILD)/$(SKETCH).hex: $(BUILD)/$(SKETCH).elf
	avr-objcopy -O ihex -R .eeprom $< $@

flash: $(BUILD)/$(SKETCH).hex
	avrdude -p $(MCU) -c arduino -P $(PORT) -b 115200 -U flash:w:$<:i

clean:
	rm -rf $(BUILD) $(GENERATED)

.PHONY: all flash clean
